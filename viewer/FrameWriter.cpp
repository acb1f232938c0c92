// One worker thread, one mutex and one condition for both sides: the queue is a few frames deep, so
// contention is a handful of wake-ups per frame.
#include "viewer/FrameWriter.h"

#include <algorithm>
#include <utility>

namespace kosmara::viewer {

FrameWriter::FrameWriter(size_t depth) : depth_(std::max<size_t>(depth, 1)), worker_([this] { Work(); }) {}

FrameWriter::~FrameWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    worker_.join();
}

bool FrameWriter::Push(Image& image, const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !error_.empty() || queue_.size() < depth_; });
    if (!error_.empty()) return false;
    Job job;
    std::swap(job.image, image);
    job.path = path;
    queue_.push_back(std::move(job));
    if (!spent_.empty()) {
        std::swap(image, spent_.back());
        spent_.pop_back();
    }
    lock.unlock();
    changed_.notify_all();
    return true;
}

bool FrameWriter::Finish(std::string& error) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !error_.empty() || (queue_.empty() && !busy_); });
    error = error_;
    return error_.empty();
}

void FrameWriter::Work() {
    std::vector<uint8_t> bytes;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping with nothing left
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        std::string error;
        bool ok = job.image.EncodePng(bytes, error);
        if (!ok)
            error = job.path + ": " + error;
        else
            ok = WritePngFile(job.path, bytes, error);
        lock.lock();
        busy_ = false;
        if (!ok && error_.empty()) {
            error_ = error;
            queue_.clear();  // later frames of a failed run are not written
        }
        if (spent_.size() < depth_) spent_.push_back(std::move(job.image));
        changed_.notify_all();
    }
}

}  // namespace kosmara::viewer
