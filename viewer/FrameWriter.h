// Writes rendered frames as PNG files on worker threads, so encoding overlaps drawing the next frames
// and several frames encode at once. Files are still written one at a time in the order the frames
// were pushed. The queue is bounded: a producer that runs ahead waits, so memory stays at a few
// frames. The first failed write is kept and reported; frames after it are dropped, not written.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "viewer/Image.h"

namespace kosmara::viewer {

class FrameWriter {
public:
    // At most `depth` frames wait to be encoded (at least one), by `workers` threads (at least one).
    explicit FrameWriter(size_t depth = 2, size_t workers = 2);
    // Writes whatever is still queued.
    ~FrameWriter();
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // Queues `image` for `path`, waiting while the queue is full. `image` is swapped with a spent
    // buffer of the same size (so a frame read back into it allocates nothing). False once a write
    // has failed: `Finish` says which and why, and nothing more is queued.
    bool Push(Image& image, const std::string& path);
    // Waits until every queued frame is written. False with the first write error.
    bool Finish(std::string& error);

private:
    struct Job {
        Image image;
        std::string path;
        uint64_t sequence = 0;
    };
    void Work();

    const size_t depth_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;     // front is next to be taken
    std::vector<Image> spent_;  // buffers given back to the producer
    uint64_t pushed_ = 0;       // frames pushed so far: the next frame's sequence
    uint64_t written_ = 0;      // frames whose turn to write has passed (written or dropped)
    bool stopping_ = false;
    std::string error_;
    std::vector<std::thread> workers_;
};

}  // namespace kosmara::viewer
