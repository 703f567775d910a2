// The one list of every task, in pre-order: a parent before its subtree, a new child directly
// behind its parent. Walked once a frame; dead tasks are deleted once their children are gone.
#pragma once

#include <cstddef>
#include <list>

class Task;

class TaskList {
public:
    using Node = std::list<Task*>::iterator;

    Node begin() { return nodes_.begin(); }
    Node end() { return nodes_.end(); }
    std::size_t Count() const { return nodes_.size(); }

    Node InsertFirst(Task* task) { return nodes_.insert(nodes_.begin(), task); }
    Node InsertLast(Task* task) { return nodes_.insert(nodes_.end(), task); }
    Node InsertAfter(Node node, Task* task) { return nodes_.insert(std::next(node), task); }
    // Unlinks and frees the node only; returns the next node.
    Node Unlink(Node node) { return nodes_.erase(node); }

private:
    std::list<Task*> nodes_;
};

TaskList& GetTaskList();

// The frame's walk: every task executes in list order (tasks attached behind the current one
// run in the same pass), then every removable task is deleted.
void RunAllTasks();

// Deletes the node's task and frees the node; returns the next node.
TaskList::Node EraseTaskNode(TaskList::Node node);

// Attaches a newly made task below its owner. A task that cannot be attached (null, or its
// owner is not in the list) has no other owner and is deleted: null then.
template <class T>
T* AttachBelowOwner(T* task) {
    if (task != nullptr) {
        task->Attach();
        if (!task->IsAttached()) {
            delete task;
            return nullptr;
        }
    }
    return task;
}

// Deletes every task, first to last, and empties the list.
void DeleteAllTasks();
