// The web page of the best scores sent in, the one the game opens in the player's browser.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "server/score_store.h"

// Text made safe to stand in an HTML element or a quoted attribute.
std::string HtmlEscape(std::string_view text);

// A UTF-8 page listing best in the order given, the names and texts converted from the game's
// Windows-1252 and escaped.
std::string TablePage(const std::vector<TStoredScore>& best);

// The page as last made, handed to the network threads while the writer makes the next one.
class TPageHolder {
public:
    std::shared_ptr<const std::string> Get() const {
        std::lock_guard<std::mutex> guard(Lock);
        return Page;
    }
    void Set(const std::vector<TStoredScore>& best) {
        auto page = std::make_shared<const std::string>(TablePage(best));
        std::lock_guard<std::mutex> guard(Lock);
        Page = std::move(page);
    }

private:
    mutable std::mutex Lock;
    std::shared_ptr<const std::string> Page;
};
