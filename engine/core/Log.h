#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Brindlewood::Engine {

enum class LogLevel { Info, Warning, Error };

// Receives every log line. The default sink writes to stderr.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view message) = 0;
};

// The engine's log. Lines go to stderr unless a sink is installed (tests capture them).
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Installs a sink; nullptr restores stderr. Returns the previous sink.
    static ILogSink* SetSink(ILogSink* sink);
};

// Collects log lines while it lives, then restores the previous sink. For tests and tools.
class LogCapture : public ILogSink {
public:
    struct Line {
        LogLevel level;
        std::string message;
    };

    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view message) override;

    const std::vector<Line>& lines() const { return _lines; }
    std::vector<std::string> errors() const;
    bool Contains(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    ILogSink* _previous;
    std::vector<Line> _lines;
};

}  // namespace Brindlewood::Engine
