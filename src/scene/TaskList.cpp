#include "scene/TaskList.h"

#include "scene/Task.h"

TaskList& GetTaskList() {
    static TaskList list;
    return list;
}

void RunAllTasks() {
    TaskList& list = GetTaskList();
    // The next node is taken after each step, so a task attached behind the current one runs
    // in this pass; nothing is deleted before the second pass.
    for (TaskList::Node it = list.begin(); it != list.end(); ++it) {
        (*it)->Execute();
    }
    for (TaskList::Node it = list.begin(); it != list.end();) {
        it = (*it)->IsRemovable() ? EraseTaskNode(it) : std::next(it);
    }
}

TaskList::Node EraseTaskNode(TaskList::Node node) {
    delete *node;
    return GetTaskList().Unlink(node);
}

void DeleteAllTasks() {
    TaskList& list = GetTaskList();
    for (Task* task : list) {
        delete task;
    }
    while (list.Count() != 0) {
        list.Unlink(list.begin());
    }
}
