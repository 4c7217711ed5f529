#include "app/setup/format_pages.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/core/engine_text.h"

namespace kep {
namespace {

constexpr int kShortestField = 5;
constexpr int kLongestField = 20;

const std::array<Phrase, 5>& HeaderNames() {
    static const std::array<Phrase, 5> names{Id::FileName, TextId::Date, TextId::Time, TextId::Unit,
                                             Id::Index};
    return names;
}

/// Indexed by the column's code.
const std::array<Phrase, kOutputColumnCount>& ColumnNames() {
    static const std::array<Phrase, kOutputColumnCount> names{
#define KEP_RESULT_COLUMN(name, code, title, pageName) pageName,
#include "engine/core/records/result_columns.inc"
#undef KEP_RESULT_COLUMN
    };
    return names;
}

/// A code beyond the tables, from a newer format file, is shown by its number.
template <class Code, std::size_t N>
std::string NameOf(const std::array<Phrase, N>& names, Code code) {
    const auto index = static_cast<std::size_t>(code);
    return index < N ? Tr(names[index]) : std::to_string(index);
}

template <class Code, std::size_t N>
form::Entries::Texts NamesOf(const std::array<Phrase, N>& names, const std::vector<Code>& codes) {
    form::Entries::Texts texts;
    for (const Code code : codes)
        texts.push_back(NameOf(names, code));
    return texts;
}

template <std::size_t N>
form::Entries::Texts FirstNames(const std::array<Phrase, N>& names, int count) {
    form::Entries::Texts texts;
    for (int i = 0; i < count && i < static_cast<int>(N); ++i)
        texts.push_back(Tr(names[i]));
    return texts;
}

template <class Code>
void RemoveAt(std::vector<Code>& codes, int& selected) {
    if (selected < 0 || selected >= static_cast<int>(codes.size()))
        return;
    codes.erase(codes.begin() + selected);
    selected = std::min(selected, static_cast<int>(codes.size()) - 1);
}

void SetBit(std::uint16_t& word, std::uint16_t bit, bool on) {
    word = on ? word | bit : word & ~bit;
}

}  // namespace

FormatPageShape PrintFormatShape() {
    return {.title = Id::Print, .target = FormatTarget::Print, .fileProperties = true};
}

FormatPageShape ScreenFormatShape() {
    return {.title = TextId::View,
            .target = FormatTarget::Screen,
            .headers = false,
            .layout = false,
            .insert = true};
}

FormatPageShape FileFormatShape() {
    return {.title = Phrase(Id::File) + "/" + Id::Clipboard,
            .target = FormatTarget::File,
            .startSection = true,
            .dataPrefix = true,
            .fileProperties = true,
            .separateResults = true};
}

FormatPageShape SpreadsheetFormatShape() {
    return {.title = Id::Excel,
            .target = FormatTarget::Dde,
            .propertiesPosition = true,
            .lineFeed = true};
}

FormatPageShape ShortFileFormatShape() {
    return {.title = Id::File,
            .target = FormatTarget::File,
            .offeredColumns = 5,
            .headers = false,
            .titles = false,
            .spinLeast = 1,
            .spinMost = 12};
}

FormatPageShape ShortSpreadsheetFormatShape() {
    return {.title = Id::Excel,
            .target = FormatTarget::Dde,
            .offeredColumns = 4,
            .headers = false,
            .layout = false,
            .titles = false};
}

CFormatPage::CFormatPage(FormatPageShape shape) : FormPage{shape.title}, m_shape{std::move(shape)} {
    SetLayout(Column{
        Row{HeaderLists().ShownIf(std::as_const(m_shape.headers)), ColumnLists()},
        Options(),
    });
}

form::Item CFormatPage::HeaderLists() {
    const auto chosen = [this] { return NamesOf(HeaderNames(), m_headers); };
    return Row{
        List(Id::HeaderList, m_offeredHeader, FirstNames(HeaderNames(), 5)).Lines(6),
        Column{
            Button(TextId::Add,
                   [this] {
                       if (m_offeredHeader >= 0)
                           m_headers.push_back(static_cast<HeaderItem>(m_offeredHeader));
                   })
                .Named(Id::AddHeaderItem),
            Button(TextId::Remove, [this] { RemoveAt(m_headers, m_chosenHeader); })
                .Named(Id::RemoveHeaderItem),
            Stretch(),
        },
        List(Id::Header, m_chosenHeader, chosen).Lines(6),
    };
}

form::Item CFormatPage::ColumnLists() {
    const auto chosen = [this] { return NamesOf(ColumnNames(), m_columns); };
    return Row{
        List(Id::OutputNames, m_offeredColumn, FirstNames(ColumnNames(), m_shape.offeredColumns))
            .Lines(10),
        Column{
            Button(TextId::Add, [this] { AddColumn(false); }).Named(Id::AddOutputItem),
            Button(Id::Insert, [this] { AddColumn(true); }).ShownIf(std::as_const(m_shape.insert)),
            Button(TextId::Remove, [this] { RemoveAt(m_columns, m_chosenColumn); })
                .Named(Id::RemoveOutputItem),
            Stretch(),
        },
        List(Id::Output, m_chosenColumn, chosen).Lines(10),
    };
}

form::Item CFormatPage::Options() {
    std::vector<Phrase> delimiters{TextId::Space, TextId::Comma};
    if (m_shape.lineFeed)
        delimiters.push_back("LF");
    return Column{
        Row{
            Check(Id::FixedLength, m_fixed),
            Field(Id::LengthField, m_length)
                .Spin(m_shape.spinLeast, m_shape.spinMost)
                .Range(kShortestField, kLongestField)
                .EnabledIf(&m_fixed)
                .Width(4),
            Choice(Id::Delimiter, m_delimiter, delimiters),
        }
            .ShownIf(std::as_const(m_shape.layout)),
        Row{
            Check(Id::ItemTitle, m_itemTitle),
            Check(Id::IncludeStatistic, m_includeStatistic),
        }
            .ShownIf(std::as_const(m_shape.titles)),
        Form{
            Field(Id::StartSection, m_startSection).ShownIf(std::as_const(m_shape.startSection)),
            Field(Id::DataPrefix, m_dataPrefix).ShownIf(std::as_const(m_shape.dataPrefix)),
        },
        Row{
            Check(Id::FileProperties, m_fileProperties)
                .ShownIf(std::as_const(m_shape.fileProperties)),
            Check(Id::SeparateResults, m_separateResults)
                .ShownIf(std::as_const(m_shape.separateResults)),
        },
        Group{Id::FileProperties,
              Row{
                  Radio(TextId::None, m_propertiesPosition, 0),
                  Radio(Id::Header, m_propertiesPosition, 1).Named(Id::HeaderItemPosition),
                  Radio(Id::BeforeResult, m_propertiesPosition, 2),
                  Radio(Id::AfterResult, m_propertiesPosition, 3),
              }}
            .ShownIf(std::as_const(m_shape.propertiesPosition)),
    };
}

void CFormatPage::AddColumn(bool beforeSelection) {
    if (m_offeredColumn < 0)
        return;
    const auto column = static_cast<OutputColumn>(m_offeredColumn);
    const bool inside = m_chosenColumn >= 0 && m_chosenColumn < static_cast<int>(m_columns.size());
    if (beforeSelection && inside)
        m_columns.insert(m_columns.begin() + m_chosenColumn, column);
    else
        m_columns.push_back(column);
}

void CFormatPage::Load(const CFormat& format, bool reduced) {
    m_headers = format.m_arrHeader;
    m_columns = format.m_arrOutput;
    const bool layout = !reduced || m_shape.layout;
    if (layout) {
        m_fixed = format.m_wFixedLength != 0;
        m_length = format.m_wColumnWidth;
        m_delimiter = static_cast<int>(format.m_wDelimiter);
        m_dataPrefix = format.m_strDataPrefix;
    }
    if (reduced)
        return;
    m_itemTitle = format.m_wItemTitle != 0;
    m_includeStatistic = format.m_wIncludeStatistic != 0;
    m_startSection = format.m_strStartSection;
    m_fileProperties = format.m_wFileProperties & CFormat::kPropertiesHeader;
    m_separateResults = format.m_wFileProperties & CFormat::kSeparateResults;
    m_propertiesPosition = format.m_wFileProperties;
}

void CFormatPage::Store(CFormat& format, bool reduced) const {
    if (!reduced || m_shape.headers) {
        format.ClearHeader();
        for (std::size_t i = 0; i < m_headers.size(); ++i)
            format.AddHeader(i, m_headers[i]);
    }
    format.ClearOutput();
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        format.AddOutput(i, m_columns[i]);
    if (reduced && !m_shape.layout)
        return;
    format.m_wFixedLength = m_fixed ? 1 : 0;
    format.m_wColumnWidth = static_cast<std::uint16_t>(m_length);
    if (m_delimiter >= 0)
        format.m_wDelimiter = static_cast<Delimiter>(m_delimiter);
    if (reduced)
        return;
    format.m_wItemTitle = m_itemTitle ? 1 : 0;
    format.m_wIncludeStatistic = m_includeStatistic ? 1 : 0;
    switch (m_shape.target) {
    case FormatTarget::Print:
        SetBit(format.m_wFileProperties, CFormat::kPropertiesHeader, m_fileProperties);
        break;
    case FormatTarget::File:
        SetBit(format.m_wFileProperties, CFormat::kPropertiesHeader, m_fileProperties);
        SetBit(format.m_wFileProperties, CFormat::kSeparateResults, m_separateResults);
        format.m_strStartSection = m_startSection;
        format.m_strDataPrefix = m_dataPrefix;
        break;
    case FormatTarget::Dde:
        format.m_wFileProperties = static_cast<std::uint16_t>(m_propertiesPosition);
        break;
    default: break;
    }
}

}  // namespace kep
