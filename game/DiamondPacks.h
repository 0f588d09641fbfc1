#pragma once
// The five diamond packs of the stores in one table: the product, the diamonds it buys, the price
// the shop shows and the prices the analytics service is told. The shop's numbers and captions,
// the products asked of the stores, the credit of a purchase and its analytics item are read
// from here.

#include <array>
#include <string>

namespace orv {

struct DiamondPack {
    const char* productId;  // Google Play's product; the App Store's is the app's identifier, a dot and this
    int diamonds;
    const char* shopPrice;  // the caption of its buy button in the shop
    double priceAndroid;    // the price of its analytics transaction on Google Play
    double priceIos;        // ... and on the App Store
};

// Pack N (1-5 in the click labels) is at N - 1.
inline constexpr int kPackCount = 5;
inline constexpr std::array<DiamondPack, kPackCount> kDiamondPacks = {{
    {.productId = "diamond1", .diamonds = 50, .shopPrice = "USD 0.99", .priceAndroid = 0.99, .priceIos = 0.79},
    {.productId = "diamond2", .diamonds = 230, .shopPrice = "USD 4.99", .priceAndroid = 4.99, .priceIos = 4.99},
    {.productId = "diamond3", .diamonds = 470, .shopPrice = "USD 10.99", .priceAndroid = 7.99, .priceIos = 7.99},
    {.productId = "diamond4", .diamonds = 1010, .shopPrice = "USD 20.99", .priceAndroid = 15.99, .priceIos = 15.99},
    {.productId = "diamond5", .diamonds = 2050, .shopPrice = "USD 39.99", .priceAndroid = 29.99, .priceIos = 29.99},
}};

namespace detail {
constexpr bool packsInOrder() {
    for (std::size_t i = 0; i < kDiamondPacks.size(); ++i)
        if (kDiamondPacks[i].diamonds <= 0 || (i > 0 && kDiamondPacks[i].diamonds <= kDiamondPacks[i - 1].diamonds))
            return false;
    return true;
}
}  // namespace detail
static_assert(kDiamondPacks.size() == kPackCount, "one row for each pack");
static_assert(detail::packsInOrder(), "each pack buys more diamonds than the one before it");

// Pack n (1-5), or null for a number that names none.
constexpr const DiamondPack* diamondPack(int n) {
    return n >= 1 && n <= kPackCount ? &kDiamondPacks[static_cast<std::size_t>(n - 1)] : nullptr;
}
// The name of its analytics item: "50 diamonds".
inline std::string packItemName(const DiamondPack& p) { return std::to_string(p.diamonds) + " diamonds"; }

}  // namespace orv
