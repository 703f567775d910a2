/*
 * Keeps one process-wide field list and one lookup pointer, both function-local statics and so
 * ready at first use, even during static initialisation. Fields stay in the order added,
 * duplicates included; a null lookup gives null for each variable.
 */
#include "save/SummaryFields.h"

namespace {

std::vector<SummaryField>& Fields() {
    static std::vector<SummaryField> fields;
    return fields;
}

SummaryVariableLookup& Lookup() {
    static SummaryVariableLookup lookup = nullptr;
    return lookup;
}

}  // namespace

void ClearSummaryFields() {
    Fields().clear();
}

void AddSummaryField(int kind, int index) {
    Fields().push_back(SummaryField{kind, index});
}

const std::vector<SummaryField>& SummaryFields() {
    return Fields();
}

void SetSummaryVariableLookup(SummaryVariableLookup lookup) {
    Lookup() = lookup;
}

int* LookupSummaryVariable(int kind, int number) {
    SummaryVariableLookup lookup = Lookup();
    return lookup != nullptr ? lookup(kind, number) : nullptr;
}
