/*
 * Sends each log line to one process-wide sink, or to stderr while none is installed. The level
 * helpers all go through Log::Write, which shares a mutex with SetSink. LogCapture installs itself
 * as the sink and puts the previous one back when destroyed, so nested captures must end in
 * reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace Brindlewood::Engine {

namespace {

std::mutex& LogMutex() {
    // Made on first use, so code that logs during static initialisation finds a constructed mutex.
    static std::mutex mutex;
    return mutex;
}

// Returns a reference so that SetSink can assign through it; callers hold LogMutex.
ILogSink*& CurrentSink() {
    static ILogSink* sink = nullptr;
    return sink;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "log";
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    // Held while the sink runs, so a sink must not log or call SetSink from its Write: the mutex
    // is not recursive.
    std::lock_guard lock(LogMutex());
    if (ILogSink* sink = CurrentSink()) {
        sink->Write(level, message);
        return;
    }
    // A string_view need not end in a null character, so the precision limits what is read.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
    std::fflush(stderr);
}

ILogSink* Log::SetSink(ILogSink* sink) {
    std::lock_guard lock(LogMutex());
    ILogSink* previous = CurrentSink();
    CurrentSink() = sink;
    return previous;
}

LogCapture::LogCapture() : _previous(Log::SetSink(this)) {}

LogCapture::~LogCapture() {
    Log::SetSink(_previous);
}

void LogCapture::Write(LogLevel level, std::string_view message) {
    _lines.push_back({level, std::string(message)});
}

std::vector<std::string> LogCapture::errors() const {
    std::vector<std::string> result;
    for (const auto& line : _lines) {
        if (line.level == LogLevel::Error) {
            result.push_back(line.message);
        }
    }
    return result;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : _lines) {
        if (line.message.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace Brindlewood::Engine
