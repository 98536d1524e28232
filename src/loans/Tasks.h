#pragma once

// The task list (table TASKS), in TASKID order. Moving a task exchanges the
// contents of two rows, so every TASKID keeps its place; both rows are
// written in one transaction.

#include "catalog/SqliteDb.h"

#include <QString>
#include <functional>
#include <vector>

namespace loans {

enum class TaskStatus { Waiting = 0, Downloading = 1, Completed = 2 };
// Any other stored value counts as Waiting.
TaskStatus taskStatus(qint64 stored);

struct Task
{
    qint64 id = 0;
    QString name, explain, extra, url;
    TaskStatus status = TaskStatus::Waiting;
};

class TaskStore
{
public:
    explicit TaskStore(catalog::SqlConnection &db, std::function<void()> changed = {});

    std::vector<Task> tasks();
    qint64 add(const Task &t); // the new id
    void update(const Task &t);
    void remove(qint64 id);
    // Exchanges the contents of the rows `a` and `b`.
    void swapContents(qint64 a, qint64 b);

private:
    Task read(qint64 id);
    void write(qint64 id, const Task &contents);
    void announce();
    catalog::SqlConnection &m_db;
    std::function<void()> m_changed;
};

} // namespace loans
