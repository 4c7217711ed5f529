#include "engine/steps/messages/dde_features.h"

#include <fmt/format.h>

#include <array>

#include "devbase/util/text_helpers.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/core/item_bits.h"
#include "engine/core/records/shape_step.h"
#include "engine/devices/light_facet.h"
#include "engine/devices/step_lights.h"
#include "engine/engine.h"
#include "engine/output/link_settings.h"
#include "platform/text/text.h"

namespace kep {
namespace {

/// What separates the columns of an address once the run reads it back.
constexpr std::string_view kGap = "     ";

/// Cuts off the field before the gap; a field needs at least one character.
std::string TakeField(std::string_view& text) {
    const std::size_t gap = text.find(kGap);
    if (gap == std::string_view::npos || gap == 0)
        return {};
    std::string field = Trim(text.substr(0, gap));
    text.remove_prefix(gap);
    return field;
}

using Address = DdeAddress;

Address ReadAddress(std::string_view text) {
    Address address;
    address.service = TakeField(text);
    std::string rest = TrimLeft(text);
    std::string_view remaining = rest;
    address.topic = TakeField(remaining);
    address.item = Trim(remaining);
    return address;
}

/// As the set-up wrote them: each from its own column.
Address Columns(std::string_view text) {
    const auto column = [&](std::size_t n) {
        const std::size_t from = n * DdeCommandStep::kColumn;
        return from < text.size() ? Trim(text.substr(from, DdeCommandStep::kColumn)) : "";
    };
    return {column(0), column(1), column(2)};
}

/// A "?" after the first character becomes the number of the part.
std::string NumberedItem(const std::string& item, int counter) {
    const std::size_t mark = item.find('?');
    if (mark == std::string::npos || mark == 0)
        return item;
    return fmt::format("{}{}{}", TrimRight(item.substr(0, mark), " "), counter,
                       TrimLeft(item.substr(mark + 1), " "));
}

std::string OperationName(DdeOperation operation) {
    switch (operation) {
    case DdeOperation::Initiate: return GetTextEntry(EngineText::DdeInitiate);
    case DdeOperation::Execute: return GetTextEntry(EngineText::DdeExecute);
    case DdeOperation::Poke: return GetTextEntry(EngineText::DdePoke);
    case DdeOperation::Request: return GetTextEntry(EngineText::DdeRequest);
    }
    return {};
}

std::string FieldLine(EngineText label, const std::string& value) {
    std::string line = GetTextEntry(label) + " : ";
    append_space(line, 15);
    return line + value;
}

}  // namespace

Conversation DdeCommandStep::LinkConversation() const {
    constexpr std::array kLinks{Conversation::Command, Conversation::General, Conversation::Sheet,
                                Conversation::StatisticsData, Conversation::RunEvents};
    const int link = Link();
    return link >= 0 && link < static_cast<int>(kLinks.size()) ? kLinks[link]
                                                               : Conversation::Command;
}

void DdeCommandStep::SetAddress(std::string_view service, std::string_view topic,
                                std::string_view item) {
    // A part that fills its column still gets the gap that ends it, or it would run into the next.
    const auto endPart = [](std::string& address, std::size_t column) {
        append_space(address, static_cast<int>(column));
        if (!address.ends_with(kGap))
            address += kGap;
    };
    std::string address{service};
    endPart(address, kColumn);
    address += topic;
    endPart(address, 2 * kColumn);
    address += item;
    append_space(address, 3 * kColumn + 2);
    Edit().m_strTitle = std::move(address);
}

DdeAddress DdeCommandStep::Parts() const {
    return ReadAddress(Address());
}

CDDECommandFeature::CDDECommandFeature(CEngine& engine)
    : CFunctionFeature{engine, StepKind::DdeCommand} {}

std::string CDDECommandFeature::GetString(int, const CItem& item) const {
    const std::string operation = OperationName(DdeCommandStep{item}.Operation());
    return operation.empty() ? "" : fmt::format("{}({})", GetItemName(), operation);
}

std::vector<std::string> CDDECommandFeature::Describe(const CItem& item) const {
    const DdeCommandStep step{item};
    const DdeOperation operation = step.Operation();
    std::vector<std::string> lines{GetItemName(), OperationName(operation)};
    const Address address = Columns(step.Address());
    if (operation == DdeOperation::Initiate || operation == DdeOperation::Execute ||
        operation == DdeOperation::Poke) {
        lines.push_back(FieldLine(EngineText::DdeService, address.service));
        lines.push_back(FieldLine(EngineText::DdeTopic, address.topic));
    }
    if (operation == DdeOperation::Execute || operation == DdeOperation::Poke)
        lines.push_back(FieldLine(EngineText::DdeItem, address.item));
    if (operation == DdeOperation::Poke)
        lines.push_back(FieldLine(EngineText::DdeData, step.Data()));
    return lines;
}

bool CDDECommandFeature::Run(CItem& item, RUN_STRUCT&) {
    CEngine& engine = Engine();
    const DdeCommandStep step{item};
    const int counter = engine.GetRunCounter();
    if (step.FirstRunOnly() && counter != 1)
        return true;

    const Conversation conversation = step.LinkConversation();
    CONV_STRUCT& entry = engine.GetDDEConv(conversation);
    const CONV_STRUCT kept = entry;
    const Address address = ReadAddress(step.Address());
    entry.service = address.service;
    entry.topic = address.topic;
    entry.item = NumberedItem(address.item, counter);

    const std::string& data = step.Data();
    entry.data.clear();
    if (data.starts_with('$')) {
        if (const CItem* named = engine.GetItem(TrimLeft(data.substr(1))))
            entry.data = named->m_strTitle + "-" + named->m_strName;
    } else if (data.starts_with('#')) {
        if (const CItem* named = engine.GetItem(TrimLeft(data.substr(1))))
            entry.data =
                fmt::format("{:.{}f}", ShapeStep{*named}.Size(), engine.GetControl().resultDigits);
    } else {
        entry.data = data;
    }

    switch (step.Operation()) {
    case DdeOperation::Initiate:
        engine.DDEDisconnection(conversation);
        engine.DDEConnection(conversation);
        break;
    case DdeOperation::Execute: engine.DDEExec(conversation, entry.item); break;
    case DdeOperation::Poke: engine.DDEPoke(conversation); break;
    case DdeOperation::Request: engine.DDERequest(conversation, entry.item); break;
    }

    CONV_STRUCT& after = engine.GetDDEConv(conversation);
    after.service = kept.service;
    after.topic = kept.topic;
    after.item = kept.item;
    after.data = kept.data;
    return true;
}

namespace {

const PickRule kEitherFamily{" (= 2", {KindBit::Measurement, KindBit::ImageTool}, 2};

}  // namespace

CCopyFeature::CCopyFeature(CEngine& engine)
    : CFunctionFeature{
          engine, StepKind::Copy, {.inserted = false, .picks = kEitherFamily, .hasSetup = false}} {}

const PickRule& CCopyFeature::Picks() const {
    static const PickRule kTools{" (= 2", {KindBit::ImageTool}, 2};
    static const PickRule kMeasurements{" (= 2", {KindBit::Measurement}, 2};
    const CEngine& engine = Engine();
    const CItem* first =
        engine.GetNameArraySize() > 0 ? engine.GetItem(engine.GetValidNameString(0)) : nullptr;
    if (first && first->Has(KindBit::ImageTool))
        return kTools;
    if (first && first->Has(KindBit::Measurement))
        return kMeasurements;
    return kEitherFamily;
}

bool CCopyFeature::Prepare(CItem& item, Origin origin) {
    if (origin == Origin::Taught) {
        const std::span<const int> lines = Engine().GetSelectedLines();
        item.m_arrLine.assign(lines.begin(), lines.end());
        Engine().ClearSelection();
        CopyStep{item}.SetCopies(false);
    }
    return true;
}

std::string CCopyFeature::GetString(int, const CItem&) const {
    return GetItemName();
}

std::vector<std::string> CCopyFeature::Describe(const CItem&) const {
    return {GetItemName()};
}

bool CCopyFeature::Run(CItem& item, RUN_STRUCT&) {
    CEngine& engine = Engine();
    if (!CopyStep{item}.Copies())
        return true;
    const std::array lights{engine.GetLight(kTopLight), engine.GetLight(kBottomLight),
                            engine.GetLight(kAuxLight)};
    for (const std::string& name : item.m_arrName) {
        CItem* target = engine.GetItem(name);
        if (!target)
            continue;
        LitStep lit{*target};
        for (int channel = 0; channel < 3; ++channel)
            lit.SetLevel(channel, lights[channel]);
    }
    return true;
}

}  // namespace kep
