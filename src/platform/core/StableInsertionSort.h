#pragma once

#include <algorithm>

namespace Platform {

// Sorts [first, last) by `less`, keeping equal elements in their order, in place. For the handful
// of cameras or canvases a frame orders: std::stable_sort would take a buffer from the heap each
// time.
template <class Iterator, class Less>
void StableInsertionSort(Iterator first, Iterator last, Less less) {
    for (Iterator it = first; it != last; ++it)
        std::rotate(std::upper_bound(first, it, *it, less), it, it + 1);
}

}  // namespace Platform
