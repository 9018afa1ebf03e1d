#pragma once

namespace platform {

// Qt's PDF engine, which also feeds the system's printers, compresses each
// page through two buffers of 10 MB that it takes and gives back page after
// page. With the C library's default heap settings each page grows the heap
// by them and gives them back to the system, and the page faults that
// follow cost more than drawing the page. While a run lives, blocks of that
// size stay on the heap; when the last run ends the defaults return and the
// free memory goes back to the system.
class PrintHeap {
public:
    PrintHeap();
    ~PrintHeap();
    PrintHeap(const PrintHeap &) = delete;
    PrintHeap &operator=(const PrintHeap &) = delete;
};

} // namespace platform
