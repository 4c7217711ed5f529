/*
 * Runs the sheets of the Group and Scan steps, which treat their data in opposite ways. The group
 * page works on the engine's stored positions directly: block and index together give a position's
 * number, and each action looks the position up again by that number before using it. The scan
 * page holds only texts and a choice, which are copied into the step after the sheet is accepted.
 * Position texts are converted to display units, while the stored values stay as they are.
 */
#include "app/stepdialogs/group_scan_setups.h"

#include <algorithm>

#include "app/frames/machine/stage_control.h"
#include "app/frames/main_frame.h"
#include "app/shell/main_app.h"
#include "devbase/vision/vision.h"
#include "engine/core/control.h"
#include "engine/core/records/item.h"
#include "engine/core/records/point_objects.h"
#include "engine/engine.h"
#include "engine/features/collecting/group_step.h"
#include "engine/steps/motion/scan_features.h"
#include "platform/text/numbers.h"
#include "platform/text/text.h"

namespace kep {

CGroupEditPage::CGroupEditPage(CEngine& engine, CItem& item)
    : FormPage{Id::Edit}, m_engine{engine}, m_item{item} {
    // The readout keeps a reference to the text, so it must be given a member that lives as long
    // as the page, never a temporary.
    const auto value = [](const char* caption, const std::string& text) {
        return Readout(caption, [&text] { return text; });
    };
    // The block field appears from 10001 positions on; exactly 10000 still fit in one block.
    const auto several = [this] { return Size() > kBlock; };
    SetLayout(Row{
        Column{
            Field("Block", m_block)
                .Spin(0, [this] { return static_cast<double>(Size() / kBlock); })
                .OnChange([this] { OnBlockChange(); })
                .ShownIf(several),
            List("Positions", m_index, Entries{[this] { return m_numbers; }})
                .Lines(10)
                .Unlabelled()
                .OnChange([this] { ShowPosition(); }),
        },
        Column{
            Group{Id::Position,
                  Form{
                      value("X", m_x),
                      value("Y", m_y),
                      value("Z", m_z),
                      Readout(EngineText::Radius, [this] { return m_radius; }),
                  }},
            Row{
                Button(Id::Move, [this] { OnMoveTo(); }),
                Button(TextId::Next, [this] { OnMoveNext(); }),
            },
            Row{
                Button(TextId::Delete, [this] { OnDelete(); }),
                Button(TextId::Modify, [this] { OnModify(); }),
            },
            Stretch{},
        },
    });
}

// The group number is read from the step at each call, not kept in the page.
int CGroupEditPage::GroupNumber() const {
    return GroupStep{m_item}.Group();
}

// A negative size from the engine counts as an empty group, so the block arithmetic never starts
// below zero.
int CGroupEditPage::Size() const {
    return std::max(0, m_engine.GetPosObjGroupSize(GroupNumber()));
}

void CGroupEditPage::OnInit() {
    FillList();
    ShowPosition();
}

void CGroupEditPage::FillList() {
    m_numbers.clear();
    // The last block may be partly filled. With 25000 positions, block 2 lists 20000 to 24999,
    // because the size is below the block's end of 30000.
    const int last = std::min(Size(), kBlock * m_block + kBlock);
    for (int number = kBlock * m_block; number < last; ++number)
        m_numbers.push_back(std::to_string(number));
}

void CGroupEditPage::ShowPosition() {
    const CPosObj* position = m_engine.GetPosObjGroupItem(GroupNumber(), Number());
    if (!position)
        return;
    const CONTROL_STRUCT& control = m_engine.GetControl();
    // Only the text is scaled by the unit factor and rounded to the display digits; moves use the
    // stored value.
    const auto shown = [&](float value) {
        return Printf("%.*f", control.displayDigits, value * control.unitFactor);
    };
    m_x = shown(position->x);
    m_y = shown(position->y);
    m_z = shown(position->z);
    m_radius = shown(position->m_fSizeX);
}

void CGroupEditPage::OnBlockChange() {
    m_block = std::max(m_block, 0);
    if (kBlock * m_block >= Size())
        return;
    FillList();
    // The new block can be shorter than the old one, so an index beyond its end returns to the
    // first entry.
    if (m_index >= static_cast<int>(m_numbers.size()))
        m_index = 0;
    ShowPosition();
}

void CGroupEditPage::OnMoveTo() {
    const CPosObj* position = m_engine.GetPosObjGroupItem(GroupNumber(), Number());
    if (!position)
        return;
    // A stored position has no rotary value, so that axis stays where it is.
    App().MainFrame().MoveStageTo({position->x, position->y, position->z, GetAxisFlyPos(kAxisR)});
}

void CGroupEditPage::OnMoveNext() {
    ++m_index;
    if (m_index >= static_cast<int>(m_numbers.size())) {
        // Size - 1 is the number of the last position, so its block is the last that holds one.
        // With 20000 positions that is block 1; dividing the size itself would give the empty
        // block 2.
        if (m_block < (Size() - 1) / kBlock) {
            // The list keeps the old block's numbers until the block is changed by hand.
            ++m_block;
            m_index = 0;
        } else {
            // At the very end the index steps back to the last entry, and the stage is sent to
            // that position again.
            m_index = static_cast<int>(m_numbers.size()) - 1;
        }
    }
    ShowPosition();
    OnMoveTo();
}

void CGroupEditPage::OnDelete() {
    if (!m_engine.GetPosObjGroupItem(GroupNumber(), Number()))
        return;
    m_engine.DeletePosObjGroupItem(GroupNumber(), Number());
    // This counts the full blocks left after the deletion, which is also the number of a partly
    // filled last block.
    const int blocks = Size() / kBlock;
    if (blocks < m_block)
        --m_block;
    // A block that is still full lists the same numbers as before, so only the last one needs a
    // new list. Going from 25000 to 24999 positions, block 2 loses its number 24999 while blocks 0
    // and 1 stay unchanged.
    if (m_block >= blocks) {
        FillList();
        // After the last entry is deleted, the selection moves to the new last one; otherwise it
        // stays and shows the position that moved up.
        m_index = std::min(m_index, static_cast<int>(m_numbers.size()) - 1);
    }
    ShowPosition();
}

void CGroupEditPage::OnModify() {
    CPosObj* position = m_engine.GetPosObjGroupItem(GroupNumber(), Number());
    if (!position)
        return;
    const CMainFrame& frame = App().MainFrame();
    CDPoint point{frame.GetAxisPos(0), frame.GetAxisPos(1), frame.GetAxisPos(2)};
    // The axis positions must be copied before GetFrame is called, since the same point afterwards
    // supplies the frame coordinates. The radius is left alone.
    position->x = static_cast<float>(point.x);
    position->y = static_cast<float>(point.y);
    position->z = static_cast<float>(point.z);
    m_engine.GetFrame(-1, point, 0);
    position->m_fFrameX = static_cast<float>(point.x);
    position->m_fFrameY = static_cast<float>(point.y);
    position->m_fFrameZ = static_cast<float>(point.z);
    ShowPosition();
}

CGroupResultPage::CGroupResultPage() : FormPage{Id::Result} {
    SetLayout(Column{Stretch{}});
}

CVideoScanPage::CVideoScanPage() : FormPage{Id::Scan} {
    SetLayout(Column{
        Form{
            Field(Id::ImageWidthField, m_width),
            Readout(Id::ImageHeightField, [this] { return m_height; }),
        },
        Group{"Reference",
              Row{
                  Radio(TextId::Time, m_reference, 0),
                  Radio(Id::Position, m_reference, 1),
              }},
        Form{Field(Id::Interval, m_interval)},
    });
}

// Deleted and replaced positions have already changed in the group when the sheet closes, so the
// result tells how it was closed, not whether anything was changed.
bool SetupGroupStep(CEngine& engine, CFeature&, CItem& item) {
    CGroupEditPage edit{engine, item};
    CGroupResultPage result;
    CKESheet sheet{Id::Group};
    sheet.AddPage(edit);
    sheet.AddPage(result);
    return sheet.DoModal();
}

bool SetupScanStep(CEngine& engine, CFeature&, CItem& item) {
    ScanStep step{item};
    CVideoScanPage page;
    page.m_reference = static_cast<int>(step.Reference());
    // The opening text is kept to compare with the edited one; equal texts mean that the step is
    // not written.
    const std::string width = Printf("%d", step.Lines());
    page.m_width = width;
    const CVision* camera = engine.Vision(CameraSlot::Line);
    // The height readout shows the line camera's image width, or 0 when the engine returns no
    // camera.
    page.m_height = Printf("%d", camera ? camera->GetImageWidth() : 0);
    // Six decimals can hide part of the stored interval: 0.12345678 shows as 0.123457. Writing
    // back an untouched text would round the step to that value.
    const std::string interval = Printf("%.6f", step.Interval());
    page.m_interval = interval;
    CKESheet sheet{"Video Scan"};
    sheet.AddPage(page);
    if (!sheet.DoModal())
        return false;
    // What the operator did not touch keeps its exact value.
    if (page.m_reference >= 0)
        step.SetReference(static_cast<ScanReference>(page.m_reference));
    if (page.m_width != width)
        step.SetLines(ToInt(page.m_width));
    if (page.m_interval != interval)
        step.SetInterval(ToDouble(page.m_interval));
    return true;
}

}  // namespace kep
