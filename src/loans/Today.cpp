/*
 * Keeps a replaceable date source in a function-local static; today() uses it when set.
 */
#include "loans/Today.h"

namespace loans {

namespace {

std::function<QDate()> &clock()
{
    static std::function<QDate()> c;
    return c;
}

} // namespace

QDate today()
{
    return clock() ? clock()() : QDate::currentDate();
}

void setClock(std::function<QDate()> c)
{
    clock() = std::move(c);
}

} // namespace loans
