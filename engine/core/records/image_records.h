// Records of stored images and the small database that keeps them beside the images of one
// folder. A record is a list of fields (a type, a title and a text each) with the image's path
// and a name; the database's first record, the header, defines the fields that the others carry.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/archive/archive.h"

namespace kep {

/// What a field of an image record holds. Other values are kept as they are.
enum class ImageFieldType : std::uint16_t { Text = 0, Date = 1, Time = 2 };

class CDataI {
public:
    static constexpr ArchiveClass kArchiveClass{"CDataI", 1};

    CDataI() = default;
    CDataI(std::string name, std::string imagePath);

    /// Removes the fields; the name and the image path stay.
    void Clear();
    void Add(std::uint16_t type, std::string title, std::string data);
    /// Appends empty text fields, or removes fields from the end, until there are `count`.
    void ChangeSize(int count);
    /// False for an index outside the fields.
    bool Delete(int index);

    int GetSize() const { return static_cast<int>(m_types.size()); }
    /// 0 or an empty text for an index outside the fields; the setters ignore such an index.
    std::uint16_t GetType(int index) const;
    std::string GetTitle(int index) const;
    std::string GetData(int index) const;
    void SetType(int index, std::uint16_t type);
    void SetTitle(int index, std::string title);
    void SetData(int index, std::string data);

    const std::string& GetImagePath() const { return m_imagePath; }
    void SetImagePath(std::string path) { m_imagePath = std::move(path); }
    const std::string& GetName() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    /// Date fields take today's local date, time fields the local time of day.
    void SetDateTime();

    /// A record in a file of its own. False when the file cannot be read whole, or written.
    bool Open(const std::filesystem::path& path);
    bool Save(const std::filesystem::path& path);

    void Serialize(Archive& archive);

private:
    bool Holds(int index) const { return index >= 0 && index < GetSize(); }

    std::vector<std::string> m_titles;
    std::vector<std::string> m_data;
    std::vector<std::uint16_t> m_types;
    std::string m_imagePath;
    std::string m_name;
};

class CDataBaseI {
public:
    static constexpr ArchiveClass kArchiveClass{"CDataBaseI", 1};

    /// Only the header record, with the fields User, Date, Time, Part #., Serial # and Comment.
    CDataBaseI();

    /// Removes every record, the header too.
    void Clear();
    /// Takes the record over. Null is refused.
    void Add(std::unique_ptr<CDataI> record);
    /// A copy of the header's fields, texts included, under the name and image path.
    void Add(std::string name = {}, std::string imagePath = {});
    /// Any record, the header too. False for an index outside the list.
    bool Delete(int index);
    /// Gives every other record the fields' types and titles of the record at `reference`, each
    /// keeping its own texts. Nothing changes when there is no such record.
    void Customerize(int reference);

    int GetSize() const { return static_cast<int>(m_records.size()); }
    /// Null for an index outside the list.
    CDataI* GetData(int index);
    CDataI* GetLastData();

    /// The first record whose image file name (with its extension), or whose whole image path,
    /// is the one given, whatever the letter case. `index` changes only when one is found.
    bool SearchName(std::string_view fileName, int& index) const;
    bool SearchPathA(std::string_view path, int& index) const;

    /// Remembers the path even when the file cannot be read; the records change only when it is
    /// read whole.
    bool Open(const std::filesystem::path& path);
    /// The remembered path does not change.
    bool Save(const std::filesystem::path& path);
    bool Save() { return Save(m_path); }

    bool IfChanged() const { return m_changed; }
    /// The records' own texts do not set the flag; whoever changes them does.
    void SetChangeFlag(bool changed) { m_changed = changed; }
    const std::filesystem::path& GetPath() const { return m_path; }
    void SetPath(std::filesystem::path path) { m_path = std::move(path); }

    void Serialize(Archive& archive);

private:
    std::vector<std::unique_ptr<CDataI>> m_records;
    bool m_changed = false;
    std::filesystem::path m_path;
};

}  // namespace kep
