/*
 * Stores the task list in table TASKS. Every change ends with the change callback. Reads and
 * writes that address a TASKID that is not there raise a database error. swapContents keeps each
 * id in place and exchanges the stored contents of two rows in one transaction.
 */
#include "loans/Tasks.h"

#include "settings/Translation.h"

namespace loans {

TaskStatus taskStatus(qint64 stored)
{
    // Stored 1 and 2 map to Downloading and Completed. Any other value, for example 0, 3 or -1,
    // becomes Waiting.
    return stored == 1 ? TaskStatus::Downloading
                       : (stored == 2 ? TaskStatus::Completed : TaskStatus::Waiting);
}

TaskStore::TaskStore(catalog::SqlConnection &db, std::function<void()> changed)
    : m_db(db)
    , m_changed(std::move(changed))
{
}

void TaskStore::announce()
{
    if (m_changed)
        m_changed();
}

std::vector<Task> TaskStore::tasks()
{
    catalog::SqlStatement st = m_db.prepare(
        QStringLiteral("SELECT TASKID, TASKNAME, EXPLAIN, EXTRA, URL, STATUS FROM TASKS ORDER BY TASKID"));
    std::vector<Task> out;
    while (st.step())
        out.push_back(
            { st.int64(0), st.text(1), st.text(2), st.text(3), st.text(4), taskStatus(st.int64(5)) });
    return out;
}

qint64 TaskStore::add(const Task &t)
{
    m_db.execute(QStringLiteral(
                     "INSERT INTO TASKS (TASKNAME, EXPLAIN, EXTRA, URL, STATUS) VALUES (:N, :X, :E, :U, :S)"),
                 { t.name, t.explain, t.extra, t.url, int(t.status) });
    const qint64 id = m_db.lastInsertId();
    announce();
    return id;
}

void TaskStore::write(qint64 id, const Task &t)
{
    const int changed = m_db.execute(QStringLiteral("UPDATE TASKS SET TASKNAME = :N, EXPLAIN = :X, EXTRA = "
                                                    ":E, URL = :U, STATUS = :S WHERE TASKID = :ID"),
                                     { t.name, t.explain, t.extra, t.url, int(t.status), id });
    // The execute result is taken as the number of rows changed. Anything other than exactly one
    // row means the id matched nothing, and the result is raised as an error.
    if (changed != 1)
        throw catalog::EDatabaseError(Tr("The task %1 does not exist.").arg(id));
}

void TaskStore::update(const Task &t)
{
    // Writes the task under its own id, so a task whose id is gone raises an error before the
    // announce.
    write(t.id, t);
    announce();
}

void TaskStore::remove(qint64 id)
{
    // No existence check: a missing id deletes nothing and still announces.
    m_db.execute(QStringLiteral("DELETE FROM TASKS WHERE TASKID = :ID"), { id });
    announce();
}

Task TaskStore::read(qint64 id)
{
    catalog::SqlStatement st = m_db.prepare(
        QStringLiteral("SELECT TASKID, TASKNAME, EXPLAIN, EXTRA, URL, STATUS FROM TASKS WHERE TASKID = :ID"));
    st.bind(0, id);
    // No row means the id is absent; the error names the id.
    if (!st.step())
        throw catalog::EDatabaseError(Tr("The task %1 does not exist.").arg(id));
    return { st.int64(0), st.text(1), st.text(2), st.text(3), st.text(4), taskStatus(st.int64(5)) };
}

void TaskStore::swapContents(qint64 a, qint64 b)
{
    catalog::SqlTransaction tx(m_db);
    // Both rows are read before either is written, so neither content is lost to the first write.
    // A missing id throws before anything is written, and a failed write skips the commit.
    const Task first = read(a), second = read(b);
    write(a, second);
    write(b, first);
    tx.commit();
    announce();
}

} // namespace loans
