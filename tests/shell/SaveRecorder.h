#pragma once

#include <string>
#include <vector>

// While it lives, every save onto the target file (the stores write a temporary file and rename
// it over the target) is recorded with the file's contents just after it: each is what a kill
// between two saves would leave on disk. One recorder at a time.
class SaveRecorder {
public:
    explicit SaveRecorder(std::string target);
    ~SaveRecorder();
    SaveRecorder(const SaveRecorder&) = delete;
    SaveRecorder& operator=(const SaveRecorder&) = delete;

    const std::vector<std::string>& Saves() const { return _saves; }

    // Called by the rename below.
    void Renamed(const char* to);

private:
    std::string _target;
    std::vector<std::string> _saves;
};
