// The program's string table: the start-up failure texts, ids 1 to 9, in Shift-JIS.
#pragma once

// The text of id in one shared buffer that the next call overwrites (copy it before then);
// the empty string for an id the table lacks.
const char* LoadText(int id);
