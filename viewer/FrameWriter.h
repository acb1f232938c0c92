// Writes rendered frames as PNG files on a worker thread, so encoding one frame overlaps drawing the
// next. The queue is bounded: a producer that runs ahead waits, so memory stays at a few frames. The
// first failed write is kept and reported; frames queued after it are dropped, not written.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "viewer/Image.h"

namespace kosmara::viewer {

class FrameWriter {
public:
    // At most `depth` frames wait to be written (at least one).
    explicit FrameWriter(size_t depth = 2);
    // Writes whatever is still queued.
    ~FrameWriter();
    FrameWriter(const FrameWriter&) = delete;
    FrameWriter& operator=(const FrameWriter&) = delete;

    // Queues `image` for `path`, waiting while the queue is full. `image` is swapped with a spent
    // buffer of the same size (so a frame read back into it allocates nothing). False once a write
    // has failed: `error()` says which and why, and nothing more is queued.
    bool Push(Image& image, const std::string& path);
    // Waits until every queued frame is written. False with the first write error.
    bool Finish(std::string& error);

private:
    struct Job {
        Image image;
        std::string path;
    };
    void Work();

    const size_t depth_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;     // front is being written or next
    std::vector<Image> spent_;  // buffers given back to the producer
    bool busy_ = false;         // the worker holds a job outside the queue
    bool stopping_ = false;
    std::string error_;
    std::thread worker_;
};

}  // namespace kosmara::viewer
