#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The activity that hosts the game on the phone: adverts and the privacy page live there. The game
// reaches it by method name with at most one string argument; nothing comes back.
class HostActivity {
   public:
    HostActivity() = default;
    HostActivity(const HostActivity&) = delete;
    HostActivity& operator=(const HostActivity&) = delete;
    virtual ~HostActivity() = default;

    // Raises when the host has no such method or fails inside it; callers decide what to swallow.
    virtual void Call(const std::string& method, const std::optional<std::string>& arg = std::nullopt) = 0;

    // The methods every host activity offers.
    static const std::vector<std::string>& MethodNames();
    static bool HasMethod(std::string_view method);

    // The activity of this process: the desktop one until set otherwise; null means there is none.
    static HostActivity* Current();
    static void SetCurrent(HostActivity* host);
    static HostActivity& Desktop();
};

// Off the phone there is nothing to show: each call is logged as "host: Method(arg)". An unknown
// method raises, as it would on the phone.
class DesktopHostActivity : public HostActivity {
   public:
    void Call(const std::string& method, const std::optional<std::string>& arg = std::nullopt) override;
};

struct HostCall {
    std::string method;
    std::optional<std::string> arg;
    bool operator==(const HostCall&) const = default;
};

// Keeps every call, for tests.
class RecordingHostActivity : public HostActivity {
   public:
    void Call(const std::string& method, const std::optional<std::string>& arg = std::nullopt) override;
    std::vector<HostCall> calls;
};

// Fails every call after noting it, for tests of the callers' failure handling.
class FailingHostActivity : public HostActivity {
   public:
    void Call(const std::string& method, const std::optional<std::string>& arg = std::nullopt) override;
    std::vector<HostCall> attempts;
};

// Makes `host` current for its lifetime (null: no host), then restores the previous one.
class ScopedHostActivity {
   public:
    explicit ScopedHostActivity(HostActivity* host);
    ~ScopedHostActivity();
    ScopedHostActivity(const ScopedHostActivity&) = delete;
    ScopedHostActivity& operator=(const ScopedHostActivity&) = delete;

   private:
    HostActivity* previous;
};

}  // namespace eng
