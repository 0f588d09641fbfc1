/*
 * Builds the achievement and board page on first use and hands out the same constant object from
 * then on, with the rows for the boosters taken from kBoosters so that the two cannot drift apart.
 */
#include "game/GameServicesPage.h"

#include "game/Boosters.h"

namespace orv {

const svc::GameServicePage& gameServicesPage() {
    // A function-local static is initialised once, even if several threads arrive together. The
    // lambda lets the page be assembled step by step and still end up const.
    static const svc::GameServicePage page = [] {
        // Designated initialisers must follow the order in which the struct declares its fields.
        // In each achievement row the first string is the id and the next two are the texts
        // players see, so rewording a text leaves the id alone. The board numbers 1 to 4 are the
        // same world numbers that worldOfLevel returns.
        svc::GameServicePage p{
            .gameTitle = "Orvellion",
            .achievements =
                {
                    // progress
                    {"initiationcomplete", "Initiation Complete", "Complete level 7."},
                    {"3X", "3X", "Win level 1 with three stars."},
                    {"stargate", "Stargate", "Collect 11 stars in all."},
                    {"stargateii", "Stargate II", "Collect 50 stars in all."},
                    {"stargateiii", "Stargate III", "Collect 150 stars in all."},
                    {"allstar1", "All Stars: World 1", "Earn all 45 stars of world 1."},
                    {"allstar2", "All Stars: World 2", "Earn all 45 stars of world 2."},
                    {"allstar3", "All Stars: World 3", "Earn all 45 stars of world 3."},
                    {"allstar4", "All Stars: World 4", "Earn all 45 stars of world 4."},
                    // long runs of play
                    {"gravity", "Gravity", "Bounce the Ball 1,000 times."},
                    {"pop", "Pop", "Break 1,000 blocks with the Ball."},
                    {"thekeytosuccess", "The Key to Success", "Collect 100 Key Blocks."},
                    {"accessgranted", "Access Granted", "Open 50 Lock Blocks."},
                    {"diamondspop", "Diamonds", "Break 100 Diamond Blocks."},
                    {"rainbow", "Rainbow", "Turn the Ball all five colors with Star Blocks in one sitting."},
                    // skulls
                    {"kaboom", "Kaboom", "Destroy a Skull Block or a Skullball with the Fire Ball."},
                    {"kaboomii", "Kaboom II", "Touch a Skullball with the Ball."},
                    {"marksman", "Marksman", "Destroy a Skull Block with the blue Multi Ball."},
                    {"marksmanii", "Marksman II", "Destroy a Skull Block with the green Multi Ball."},
                    {"marksmaniii", "Marksman III", "Destroy a Skull Block with the yellow Multi Ball."},
                    {"marksmaniv", "Marksman IV", "Destroy a Skull Block with the purple Multi Ball."},
                    {"Marksmanv", "Marksman V", "Destroy a Skullball with the blue Multi Ball."},
                    {"Marksmanvi", "Marksman VI", "Destroy a Skullball with the green Multi Ball."},
                    {"Marksmanvii", "Marksman VII", "Destroy a Skullball with the yellow Multi Ball."},
                    {"Marksmanviii", "Marksman VIII", "Destroy a Skullball with the purple Multi Ball."},
                },
            .boards = {{1, "World 1"}, {2, "World 2"}, {3, "World 3"}, {4, "World 4"}},
        };
        // Each booster's own, first on the page: reported at its first try on its unlock card's level.
        std::vector<svc::GameServicePage::Achievement> tries;
        // A new row in kBoosters gets its achievement here without further edits. The std::string
        // in the middle makes the additions join text.
        for (const BoosterRow& b : kBoosters)
            tries.push_back({b.achievement, b.name, std::string("Try the ") + b.name + " for the first time."});
        // One insert of the whole range keeps the table's order; inserting the rows at the front
        // one by one would reverse it.
        p.achievements.insert(p.achievements.begin(), tries.begin(), tries.end());
        return p;
    }();
    return page;
}

}  // namespace orv
