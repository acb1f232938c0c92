// One problem found in a content file: the file, where in it (JSON pointer or line and column), and what.
#pragma once
#include <string>

namespace engine {

struct ContentError {
    std::string file;     // relative to the content root, e.g. "resources/Prefab/Craft/Enemy.json"
    std::string pointer;  // JSON pointer of the offending value ("" is the whole document)
    int line = 0;         // set for syntax errors, with column (1-based); 0 when the pointer locates it
    int column = 0;
    std::string message;
    bool hasPointer = false;

    // "file: /components/2/Speed: message", "file:3:14: message" or "file: message".
    std::string ToString() const {
        if (line > 0)
            return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
        if (hasPointer)
            return file + ": " + (pointer.empty() ? std::string("(root)") : pointer) + ": " + message;
        return file + ": " + message;
    }
};

}  // namespace engine
