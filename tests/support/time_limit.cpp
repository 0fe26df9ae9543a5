// A time limit for every test of the test program: a test that has not ended
// after FT_TEST_SECONDS seconds (120 by default) is named on standard error
// and the program is aborted, so a hang shows up as the test that hung, also
// where the program runs by itself rather than under ctest.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

class TimeLimit final : public testing::EmptyTestEventListener {
public:
    explicit TimeLimit(std::chrono::seconds limit) : limit_(limit) {}

    ~TimeLimit() override {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        if (watchdog_.joinable()) watchdog_.join();
    }

    void OnTestStart(const testing::TestInfo& info) override {
        std::lock_guard lock(mutex_);
        name_ = std::string(info.test_suite_name()) + "." + info.name();
        deadline_ = std::chrono::steady_clock::now() + limit_;
        running_ = true;
        if (!watchdog_.joinable()) watchdog_ = std::thread([this] { Watch(); });
        wake_.notify_all();
    }

    void OnTestEnd(const testing::TestInfo&) override {
        std::lock_guard lock(mutex_);
        running_ = false;
        wake_.notify_all();
    }

private:
    void Watch() {
        std::unique_lock lock(mutex_);
        while (!quit_) {
            if (!running_) {
                wake_.wait(lock);
                continue;
            }
            if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout && running_ &&
                std::chrono::steady_clock::now() >= deadline_) {
                std::fprintf(stderr, "\n%s did not end within %lld s (FT_TEST_SECONDS): aborted\n", name_.c_str(),
                             static_cast<long long>(limit_.count()));
                std::fflush(stderr);
                std::abort();
            }
        }
    }

    const std::chrono::seconds limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::thread watchdog_;
    std::string name_;
    std::chrono::steady_clock::time_point deadline_{};
    bool running_ = false;
    bool quit_ = false;
};

std::chrono::seconds LimitFromEnvironment() {
    const char* text = std::getenv("FT_TEST_SECONDS");
    if (text == nullptr || *text == '\0') return std::chrono::seconds(120);
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    return std::chrono::seconds(*end == '\0' && value > 0 ? value : 120);
}

// Registered before main runs; GoogleTest owns the listener from then on.
const bool registered = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new TimeLimit(LimitFromEnvironment()));
    return true;
}();

}  // namespace
