// Worker threads, one mutex and one condition for every side: the queue is a few frames deep, so
// contention is a handful of wake-ups per frame. Each frame carries its push sequence; a worker that
// has encoded one waits for the frames before it to be written, so files still appear in order and a
// failure leaves no later frame behind it.
#include "viewer/FrameWriter.h"

#include <algorithm>
#include <utility>

namespace kosmara::viewer {

FrameWriter::FrameWriter(size_t depth, size_t workers) : depth_(std::max<size_t>(depth, 1)) {
    workers = std::max<size_t>(workers, 1);
    workers_.reserve(workers);
    for (size_t i = 0; i < workers; ++i)
        workers_.emplace_back([this] { Work(); });
}

FrameWriter::~FrameWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& w : workers_)
        w.join();
}

bool FrameWriter::Push(Image& image, const std::string& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !error_.empty() || queue_.size() < depth_; });
    if (!error_.empty()) return false;
    Job job;
    std::swap(job.image, image);
    job.path = path;
    job.sequence = pushed_++;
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
    changed_.wait(lock, [this] { return !error_.empty() || written_ == pushed_; });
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
        lock.unlock();
        changed_.notify_all();  // room in the queue
        std::string error;
        bool ok = job.image.EncodePng(bytes, error);
        if (!ok) error = job.path + ": " + error;
        lock.lock();
        // The frames before this one go first; after a failure nothing is written, in any order.
        changed_.wait(lock, [&] { return written_ == job.sequence || !error_.empty(); });
        if (error_.empty()) {
            if (ok) {
                lock.unlock();
                ok = WritePngFile(job.path, bytes, error);
                lock.lock();
            }
            if (!ok) {
                error_ = error;
                queue_.clear();  // later frames of a failed run are not written
            }
        }
        ++written_;
        if (spent_.size() < depth_) spent_.push_back(std::move(job.image));
        changed_.notify_all();
    }
}

}  // namespace kosmara::viewer
