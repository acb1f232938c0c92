// Collects the errors of one content file, capped so a badly broken file cannot flood the log.
#pragma once
#include <string>
#include <vector>

#include "engine/data/ContentError.h"

namespace engine {

class ErrorList {
public:
    static constexpr size_t kMaxErrors = 50;

    explicit ErrorList(std::string file) : file_(std::move(file)) {}

    // An error at a JSON pointer.
    void At(const std::string& pointer, std::string message) {
        ContentError e;
        e.file = file_;
        e.pointer = pointer;
        e.hasPointer = true;
        e.message = std::move(message);
        Push(std::move(e));
    }
    // An error about the file as a whole.
    void File(std::string message) {
        ContentError e;
        e.file = file_;
        e.message = std::move(message);
        Push(std::move(e));
    }
    void Push(ContentError e) {
        if (errors_.size() < kMaxErrors) {
            errors_.push_back(std::move(e));
        } else if (!truncated_) {
            truncated_ = true;
            ContentError more;
            more.file = file_;
            more.message = "more errors follow; fix the ones above first";
            errors_.push_back(std::move(more));
        }
    }

    bool empty() const { return errors_.empty(); }
    size_t size() const { return errors_.size(); }
    const std::string& file() const { return file_; }
    std::vector<ContentError>& errors() { return errors_; }
    std::vector<ContentError> Take() { return std::move(errors_); }

private:
    std::string file_;
    std::vector<ContentError> errors_;
    bool truncated_ = false;
};

}  // namespace engine
