/*
 * Keeps the diamond and life figures in one static record, so code can reach them through
 * `currencyscreens::state` without holding a screen object.
 */
#pragma once

#include <functional>
#include <string>

namespace orv {

class currencyscreens {
public:
    struct Fields {
        double _heartlives = 5;
        int _saveddatenummins = 0;
        double _globalcurrency = 0;
        double _globalcurrencyback = 0;
        double _globalcurrencybought = 0;
        double _globalcurrencyspent = 0;
        double _globalcurrencyearnt = 0;

        // Sets the text of the HUD diamond counter `currencytext`.
        std::function<void(const std::string&)> setCurrencyText;
    };
    static Fields state;
};

// `inline` lets several sources include this header without duplicate definitions.
inline currencyscreens::Fields currencyscreens::state;

}  // namespace orv
