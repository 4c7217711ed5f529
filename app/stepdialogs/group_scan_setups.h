// The set-ups of the Group step, whose sheet edits the engine's position group at once, and of
// the video Scan step.
#pragma once

#include <string>
#include <vector>

#include "app/ui/form/form_sheet.h"

namespace kep {

class CEngine;
class CFeature;
struct CItem;

/// Browses the stored positions of the step's group in blocks, moves the stage to them, and
/// deletes or replaces one. Every change reaches the group at once.
class CGroupEditPage : public FormPage {
public:
    static constexpr int kBlock = 10000;

    CGroupEditPage(CEngine& engine, CItem& item);

    void OnBlockChange();
    void ShowPosition();
    void OnMoveTo();
    void OnMoveNext();
    void OnDelete();
    void OnModify();

private:
    void OnInit() override;
    int GroupNumber() const;
    int Size() const;
    int Number() const { return m_index + kBlock * m_block; }
    void FillList();

    CEngine& m_engine;
    CItem& m_item;
    int m_block = 0;
    int m_index = 0;
    std::vector<std::string> m_numbers;
    std::string m_x, m_y, m_z, m_radius;
};

/// Shows nothing.
class CGroupResultPage : public FormPage {
public:
    CGroupResultPage();
};

class CVideoScanPage : public FormPage {
public:
    CVideoScanPage();

    std::string m_width;
    std::string m_height;  ///< of the camera; not edited
    int m_reference = 0;   ///< 0 time, 1 position
    std::string m_interval;
};

bool SetupGroupStep(CEngine& engine, CFeature& feature, CItem& item);
bool SetupScanStep(CEngine& engine, CFeature& feature, CItem& item);

}  // namespace kep
