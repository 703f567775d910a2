// Makes menu parts for the script task: the hooks it reaches them by.
#pragma once

#include <cstdint>
#include <span>

class ScriptTask;
class Task;

// A part of the record's type (0 to 9), or null: another type, a record too short for its
// type's words or with a refused count, or no memory.
Task* CreateMenuPart(ScriptTask& owner, int id, std::span<const std::uint32_t> record);
// Rectangle (x, y, header size), texture slot, priority, parameters, then visible.
void PlaceMenuPart(Task* part, int x, int y, std::span<const std::uint32_t> record);

// Gives the script task these two; the start-up calls it.
void InstallPartFactory();
