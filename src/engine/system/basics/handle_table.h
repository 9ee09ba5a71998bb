// Objects handed to the game as integer handles. Handles start at 1 and are never reused, so a
// handle kept from an earlier engine start finds nothing instead of somebody else's object.
#pragma once

#include <map>
#include <utility>

template <class T>
class THandleTable {
public:
    int Add(T item) {
        int handle = nextHandle++;
        items.emplace(handle, std::move(item));
        return handle;
    }

    // nullptr for 0, for a destroyed handle and for one never given out.
    T* Find(int handle) {
        auto found = items.find(handle);
        return found == items.end() ? nullptr : &found->second;
    }
    const T* Find(int handle) const {
        auto found = items.find(handle);
        return found == items.end() ? nullptr : &found->second;
    }

    void Remove(int handle) { items.erase(handle); }
    void Clear() { items.clear(); }
    size_t Size() const { return items.size(); }

    // In handle order, which is creation order.
    auto begin() { return items.begin(); }
    auto end() { return items.end(); }
    auto begin() const { return items.begin(); }
    auto end() const { return items.end(); }

private:
    std::map<int, T> items;
    int nextHandle = 1;
};
