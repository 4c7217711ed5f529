/*
 * Keeps the variables in one list per kind, each with an index from upper-case name to variable.
 * Adding, deleting and loading change both together, because lookups by name use only the index
 * while lookups by position use only the list. The typed getters and setters all come down to Find
 * and a field of the variable found, and a null variable makes them do nothing. Searches over
 * several kinds go through the lists in a fixed order.
 */
#include "engine/textprog/variable_array.h"

#include "engine/core/lists/indexing.h"
#include "platform/text/code_page.h"

namespace kep {
namespace {

using enum VariableKind;

// The order matters twice: LookUp returns the first kind that matches, and Serialize stores the
// lists in this order, so changing it would misread existing archives.
constexpr VariableKind kAllKinds[] = {Integer, Double, Logical, Point, String};

template <class Value, class Field>
bool Read(const CVariable* variable, Field CVariable::*field, Value& value) {
    if (variable)
        value = variable->*field;
    return variable != nullptr;
}

}  // namespace

CVariable* CVariableArray::List::Find(Name name) const {
    const auto found = firstByName.find(UpperInCodePage(name));
    return found == firstByName.end() ? nullptr : found->second;
}

void CVariableArray::List::Index(CVariable& variable) {
    // try_emplace keeps an entry that is already there, so of two variables with the same name in
    // a loaded list, the first is the one found.
    firstByName.try_emplace(UpperInCodePage(variable.GetName()), &variable);
}

void CVariableArray::List::Reindex() {
    firstByName.clear();
    for (const auto& variable : variables)
        Index(*variable);
}

CVariable* CVariableArray::Add(Kind kind, Name name) {
    List& list = ListOf(kind);
    // Refusing None keeps its list empty, which Get relies on.
    if (kind == None || list.Find(name))
        return nullptr;
    // Each variable has its own allocation, so the index's pointers stay valid when the vector
    // grows.
    CVariable& added = *list.variables.emplace_back(std::make_unique<CVariable>(name, kind));
    list.Index(added);
    return &added;
}

CVariable* CVariableArray::Find(Kind kind, Name name) {
    return ListOf(kind).Find(name);
}

const CVariable* CVariableArray::Find(Kind kind, Name name) const {
    return ListOf(kind).Find(name);
}

const CVariable* CVariableArray::At(Kind kind, int index) const {
    const auto* variable = ElementAt(ListOf(kind).variables, index);
    return variable ? variable->get() : nullptr;
}

int CVariableArray::Count(Kind kind) const {
    return CountOf(ListOf(kind).variables);
}

void CVariableArray::Delete(Kind kind, Name name) {
    List& list = ListOf(kind);
    const CVariable* doomed = list.Find(name);
    if (!doomed)
        return;
    std::erase_if(list.variables, [&](const auto& variable) { return variable.get() == doomed; });
    // The index still holds a pointer to the variable just destroyed. Building it anew removes
    // that and lets a later variable of the same name be found.
    list.Reindex();
}

VariableKind CVariableArray::LookUp(Name name) const {
    for (const Kind kind : kAllKinds) {
        if (Find(kind, name))
            return kind;
    }
    return None;
}

CVariable* CVariableArray::Get(Name name) {
    CVariable* text = GetString(name);
    // For an unknown name LookUp gives None, whose list is empty, so Find returns null.
    return text ? text : Find(LookUp(name), name);
}

void CVariableArray::Delete(Name name) {
    const std::string kept{name};  // `name` may be that of a variable that is about to go.
    for (const Kind kind : kAllKinds)
        Delete(kind, kept);
}

void CVariableArray::Clear() {
    m_lists = {};
}

void CVariableArray::Serialize(Archive& ar) {
    // Clearing first empties the indexes too, which would otherwise keep names from before the
    // load.
    if (ar.IsLoading())
        Clear();
    const bool hasStrings = SerializeVariableVersion(ar);
    for (const Kind kind : kAllKinds) {
        if (kind == String && !hasStrings)
            continue;
        List& list = ListOf(kind);
        ar.Sequence(list.variables, [&](std::unique_ptr<CVariable>& variable) {
            ar.Object(variable);
            Archive::Require(variable != nullptr, "missing variable");
            // Fills the index while loading. While saving, the names are already there and nothing
            // changes.
            list.Index(*variable);
        });
    }
}

bool CVariableArray::GetInt(Name name, int& value) const {
    return Read(Find(Integer, name), &CVariable::integer, value);
}

bool CVariableArray::GetDouble(Name name, double& value) const {
    return Read(Find(Double, name), &CVariable::x, value);
}

bool CVariableArray::GetBool(Name name, int& value) const {
    return Read(Find(Logical, name), &CVariable::integer, value);
}

bool CVariableArray::GetPoint(Name name, double& x, double& y, double& z) const {
    const CVariable* point = Find(Point, name);
    // All three reads use the same variable, so either all coordinates are set or none is.
    return Read(point, &CVariable::x, x) && Read(point, &CVariable::y, y) &&
           Read(point, &CVariable::z, z);
}

bool CVariableArray::GetString(Name name, std::string& value) const {
    return Read(Find(String, name), &CVariable::text, value);
}

void CVariableArray::SetInteger(CVariable* variable, int value) {
    if (variable)
        variable->integer = value;
}

void CVariableArray::SetDouble(CVariable* variable, double value) {
    if (variable)
        variable->x = value;
}

void CVariableArray::SetPoint(CVariable* variable, double x, double y, double z) {
    if (!variable)
        return;
    variable->x = x;
    variable->y = y;
    variable->z = z;
}

void CVariableArray::SetText(CVariable* variable, std::string_view value) {
    if (variable)
        variable->text = value;
}

bool CVariableArray::ValidLeft() {
    // Set anew on each call, to None for an unknown name, so KindOfLeft is current only after this
    // has run on the present assignment.
    m_kindOfLeft = LookUp(GetLeft());
    return m_kindOfLeft != None;
}

const std::string& CVariableArray::GetElement(int index) const {
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge unsigned number
    // and throws as well.
    return m_assignment.Elements().at(static_cast<std::size_t>(index));
}

MathOperator CVariableArray::GetOperator(int index) const {
    return m_assignment.Operators().at(static_cast<std::size_t>(index));
}

bool CVariableArray::NameAt(Kind kind, int index, std::string& name) const {
    const CVariable* variable = At(kind, index);
    if (variable)
        name = variable->GetName();
    return variable != nullptr;
}

}  // namespace kep
