// The table of a part program's variables: one list for each kind. Names are matched without regard
// to case, but as they are passed, blanks included. One name may exist in several kinds.
#pragma once

#include "engine/textprog/assignment.h"
#include "engine/textprog/variable.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kep {

/// A pointer to a variable stays valid until that variable is deleted.
class CVariableArray {
    using Kind = VariableKind;
    using Name = std::string_view;

public:
    // By kind. Adding a name that the kind has already gives null and leaves that variable alone.

    CVariable* Add(Kind kind, Name name);
    CVariable* Find(Kind kind, Name name);
    const CVariable* Find(Kind kind, Name name) const;
    /// In the order of their creation; null outside the list.
    const CVariable* At(Kind kind, int index) const;
    int Count(Kind kind) const;
    void Delete(Kind kind, Name name);

    // Of any kind. Where a name has several, LookUp prefers the integer and Get the string.

    Kind LookUp(Name name) const;
    CVariable* Get(Name name);
    /// Deletes the name in every kind.
    void Delete(Name name);
    void Clear();

    void Serialize(Archive& ar);

    // The assignment that a Math step, or its set-up dialog, works on. It is not stored.

    void SetAssignment(std::string text) { m_assignment.SetText(std::move(text)); }
    bool ParseAssignment() { return m_assignment.Parse(); }
    bool ValidAssignment() { return ParseAssignment(); }
    bool EqualSign() const { return m_assignment.HasEqualSign(); }
    std::string GetLeft() const { return m_assignment.Left(); }
    /// Notes the kind of the variable on the left, and whether there is one.
    bool ValidLeft();
    Kind KindOfLeft() const { return m_kindOfLeft; }
    void ClearAssignment() { m_assignment.Clear(); }
    const Assignment& GetAssignment() const { return m_assignment; }
    int GetElementCount() const { return static_cast<int>(m_assignment.Elements().size()); }
    int GetOperatorCount() const { return static_cast<int>(m_assignment.Operators().size()); }
    /// The index must be below the count.
    const std::string& GetElement(int index) const;
    MathOperator GetOperator(int index) const;

    // With typed values. Changing or getting a name that the kind lacks touches nothing.

    void AddInt(Name name, int value) { SetInteger(Add(Kind::Integer, name), value); }
    void AddDouble(Name name, double value) { SetDouble(Add(Kind::Double, name), value); }
    void AddBool(Name name, int value) { SetInteger(Add(Kind::Logical, name), value); }
    void AddPoint(Name name, double x, double y, double z) {
        SetPoint(Add(Kind::Point, name), x, y, z);
    }
    void AddString(Name name, std::string_view value) { SetText(Add(Kind::String, name), value); }

    void ChangeInt(Name name, int value) { SetInteger(GetInt(name), value); }
    void ChangeDouble(Name name, double value) { SetDouble(GetDouble(name), value); }
    void ChangeBool(Name name, int value) { SetInteger(GetBool(name), value); }
    void ChangePoint(Name name, double x, double y, double z) { SetPoint(GetPoint(name), x, y, z); }
    void ChangeString(Name name, std::string_view value) { SetText(GetString(name), value); }

    bool GetInt(Name name, int& value) const;
    bool GetDouble(Name name, double& value) const;
    bool GetBool(Name name, int& value) const;
    bool GetPoint(Name name, double& x, double& y, double& z) const;
    bool GetString(Name name, std::string& value) const;

    CVariable* GetInt(Name name) { return Find(Kind::Integer, name); }
    CVariable* GetDouble(Name name) { return Find(Kind::Double, name); }
    CVariable* GetBool(Name name) { return Find(Kind::Logical, name); }
    CVariable* GetPoint(Name name) { return Find(Kind::Point, name); }
    CVariable* GetString(Name name) { return Find(Kind::String, name); }

    bool GetInt(int index, std::string& name) const { return NameAt(Kind::Integer, index, name); }
    bool GetDouble(int index, std::string& name) const { return NameAt(Kind::Double, index, name); }
    bool GetBool(int index, std::string& name) const { return NameAt(Kind::Logical, index, name); }
    bool GetPoint(int index, std::string& name) const { return NameAt(Kind::Point, index, name); }
    bool GetString(int index, std::string& name) const { return NameAt(Kind::String, index, name); }

    int GetIntCount() const { return Count(Kind::Integer); }
    int GetDoubleCount() const { return Count(Kind::Double); }
    int GetBoolCount() const { return Count(Kind::Logical); }
    int GetPointCount() const { return Count(Kind::Point); }
    int GetStringCount() const { return Count(Kind::String); }

    bool LookupInt(Name name) const { return Find(Kind::Integer, name); }
    bool LookupDouble(Name name) const { return Find(Kind::Double, name); }
    bool LookupBool(Name name) const { return Find(Kind::Logical, name); }
    bool LookupPoint(Name name) const { return Find(Kind::Point, name); }
    bool LookupString(Name name) const { return Find(Kind::String, name); }

    void DeleteInt(Name name) { Delete(Kind::Integer, name); }
    void DeleteDouble(Name name) { Delete(Kind::Double, name); }
    void DeleteBool(Name name) { Delete(Kind::Logical, name); }
    void DeletePoint(Name name) { Delete(Kind::Point, name); }
    void DeleteString(Name name) { Delete(Kind::String, name); }

private:
    struct List {
        std::vector<std::unique_ptr<CVariable>> variables;
        std::unordered_map<std::string, CVariable*> firstByName;

        CVariable* Find(Name name) const;
        void Index(CVariable& variable);
        void Reindex();
    };

    static void SetInteger(CVariable* variable, int value);
    static void SetDouble(CVariable* variable, double value);
    static void SetPoint(CVariable* variable, double x, double y, double z);
    static void SetText(CVariable* variable, std::string_view value);

    List& ListOf(Kind kind) { return m_lists.at(static_cast<std::size_t>(kind)); }
    const List& ListOf(Kind kind) const { return m_lists.at(static_cast<std::size_t>(kind)); }
    bool NameAt(Kind kind, int index, std::string& name) const;

    std::array<List, 6> m_lists;  ///< By kind; that of `None` stays empty.
    Assignment m_assignment;
    Kind m_kindOfLeft = Kind::None;
};

}  // namespace kep
