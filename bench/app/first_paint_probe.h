#pragma once
// For the first-paint benchmark: the probe programs it starts install this filter on their
// application. When the first top-level window has painted (its children and the flush to the
// screen included), the probe prints the monotonic clock in nanoseconds, then what `after` adds to
// the line, and ends the process at once.

#include <unistd.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

namespace velior::bench {

inline long long MonotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec;
}

class FirstPaintProbe final : public QObject {
public:
    explicit FirstPaintProbe(std::function<std::string()> after = {}) : after(std::move(after)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!painted && event->type() == QEvent::Paint && widget != nullptr && widget->isWindow()) {
            painted = true;
            // Runs once this paint is through: the children are painted and the window flushed.
            QTimer::singleShot(0, [this] {
                const long long at = MonotonicNanoseconds();
                const std::string more = after ? after() : std::string();
                std::printf("%lld%s\n", at, more.c_str());
                std::fflush(stdout);
                _exit(0);
            });
        }
        return false;
    }

private:
    std::function<std::string()> after;
    bool painted = false;
};

}  // namespace velior::bench
