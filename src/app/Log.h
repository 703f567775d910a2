// The log: collected lines written to "log.txt" in the program folder when the log goes at
// process exit. Each run starts by deleting the old file. Nothing in the game adds lines.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Log {
public:
    // The one log, created at first use; null only when it could not be allocated.
    static Log* Instance();

    // Writes the file when there is at least one line (nothing when it cannot be opened):
    // each line after a rule of 60 '-', and one more rule at the end.
    ~Log();

    void AddLine(std::string_view line);
    void DeleteLogFile();

private:
    std::vector<std::string> lines_;
};
