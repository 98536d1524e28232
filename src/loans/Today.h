#pragma once

// Today's date for the loan rules and dialogs. Tests set a fixed date so
// overdue states do not depend on the day they run.

#include <QDate>
#include <functional>

namespace loans {

QDate today();
// Replaces the system date; an empty clock restores it.
void setClock(std::function<QDate()> clock);

// Keeps a fixed date for its lifetime.
class ScopedToday
{
public:
    explicit ScopedToday(QDate date)
    {
        setClock([date] { return date; });
    }
    ~ScopedToday() { setClock({}); }
    ScopedToday(const ScopedToday &) = delete;
    ScopedToday &operator=(const ScopedToday &) = delete;
};

} // namespace loans
