/*
 * Sends each message to stderr and to the registered sinks, and counts the errors. LogCapture is
 * one such sink: it registers itself when built, stores what arrives and unregisters when
 * destroyed. The state has no locking.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <map>

namespace eng {

namespace {
struct LogState {
    std::map<int, Log::Sink> sinks;
    int nextId = 1;
    int errors = 0;
    bool echo = true;
};
// Built on first use, so logging already works during static initialization.
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    // Counted before the echo test, so quiet mode does not hide errors from ErrorCount.
    if (level == LogLevel::Error) ++s.errors;
    if (s.echo) {
        const char* prefix = level == LogLevel::Error ? "error: " : (level == LogLevel::Warning ? "warning: " : "");
        // The explicit length is needed because a string_view may not end in a null character.
        std::fprintf(stderr, "%s%.*s\n", prefix, int(message.size()), message.data());
    }
    // Copy so a sink may remove itself.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(level, message);
}

void Log::Info(std::string_view m) { Write(LogLevel::Info, m); }
void Log::Warning(std::string_view m) { Write(LogLevel::Warning, m); }
void Log::Error(std::string_view m) { Write(LogLevel::Error, m); }
int Log::ErrorCount() { return State().errors; }
void Log::ResetErrorCount() { State().errors = 0; }
void Log::SetEcho(bool e) { State().echo = e; }

int Log::AddSink(Sink sink) {
    auto& s = State();
    // Ids count upwards and are not reused, so a stale id cannot remove a later sink.
    int id = s.nextId++;
    s.sinks[id] = std::move(sink);
    return id;
}
void Log::RemoveSink(int id) { State().sinks.erase(id); }

namespace {
int gActiveCaptures = 0;
}

int LogCapture::ActiveCount() { return gActiveCaptures; }

LogCapture::LogCapture() {
    ++gActiveCaptures;
    // The sink holds `this`, so the capture must stay at one address and be removed before its
    // vectors go.
    sinkId = Log::AddSink([this](LogLevel level, std::string_view m) {
        lines.emplace_back(m);
        levels.push_back(level);
    });
}
LogCapture::~LogCapture() {
    Log::RemoveSink(sinkId);
    --gActiveCaptures;
}

std::vector<std::string> LogCapture::Errors() const {
    std::vector<std::string> out;
    // `lines` and `levels` run in parallel: the same index describes one message.
    for (size_t i = 0; i < lines.size(); ++i)
        if (levels[i] == LogLevel::Error) out.push_back(lines[i]);
    return out;
}
bool LogCapture::Contains(std::string_view f) const { return Count(f) > 0; }
int LogCapture::Count(std::string_view f) const {
    int n = 0;
    for (auto& l : lines)
        if (l.find(f) != std::string::npos) ++n;
    return n;
}

int LogCapture::Take(std::string_view f) {
    int n = 0;
    // Walks backwards so that erasing an entry does not shift those still to be checked.
    for (size_t i = lines.size(); i-- > 0;)
        if (lines[i].find(f) != std::string::npos) {
            lines.erase(lines.begin() + long(i));
            levels.erase(levels.begin() + long(i));
            ++n;
        }
    return n;
}

}  // namespace eng
