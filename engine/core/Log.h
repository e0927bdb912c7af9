#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

enum class LogLevel { Info, Warning, Error };

// One process-wide log. The game's own log lines are Info; engine errors (a missing object that
// stopped an operation, broken data) are Error and are counted, so tests and scripts can demand none.
class Log {
   public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    static int ErrorCount();
    static void ResetErrorCount();

    // Receives every line; returns an id for RemoveSink. Lines also go to stderr unless quiet.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    static void SetEcho(bool echoToStderr);
};

// Collects every line while alive: the way tests look at what was logged.
class LogCapture {
   public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines; }
    std::vector<std::string> Errors() const;
    bool Contains(std::string_view fragment) const;
    int Count(std::string_view fragment) const;
    void Clear() {
        lines.clear();
        levels.clear();
    }
    // Removes the lines that contain `fragment` and says how many there were: a test takes the
    // lines it expects and leaves the rest to its tear-down check.
    int Take(std::string_view fragment);
    // How many captures are alive: a test harness treats error lines outside one as unexpected.
    static int ActiveCount();

   private:
    int sinkId;
    std::vector<std::string> lines;
    std::vector<LogLevel> levels;
};

}  // namespace eng
