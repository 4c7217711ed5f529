#include "app/setup/system/laser_page.h"

#include "app/setup/laser_calibration_dialog.h"
#include "devbase/laser/laser.h"
#include "engine/core/control.h"
#include "engine/core/engine_text.h"
#include "engine/devices/laser_area.h"
#include "engine/engine.h"

namespace kep {
namespace {

constexpr int kPoweredLaser = 2;

}  // namespace

CSysLaserPage::CSysLaserPage(const SetupContext& context)
    : CSetupPage{TextId::Laser},
      m_engine{context.engine},
      m_sensor{*context.engine.Laser()},
      m_powered{m_sensor.GetType() == kPoweredLaser} {
    const double factor = context.factor;
    const auto digits = [&context] {
        return static_cast<double>(context.engine.GetControl().displayDigits);
    };
    const auto settingList = [this](int list) {
        std::vector<std::string> entries;
        for (int n = 0; n < m_sensor.GetSettingCount(list); ++n)
            entries.push_back(m_sensor.GetSettingString(list, n));
        const std::string title = m_sensor.GetSettingTitle(list);
        return Choice([title] { return title; }, m_selects.at(list), entries)
            .Named(Phrase(fmt::format("Setting{}", list)))
            .ShownIf(!entries.empty() && (list == 0 || m_sensor.GetSettingTotal() > list));
    };
    SetLayout(Row{
        Column{
            Form{
                Each(kSettingLists, settingList),
                Field(Id::ScalingField, m_scale).Digits(digits),
                Field(Id::Bias, m_bias).Digits(digits).Unit("mm"),
                Choice(Id::Sign, m_signIndex, {"+1", "-1"}),
                Field(Id::Power, m_power).ShownIf(&m_powered),
                Field(Id::FinePower, m_finePower).ShownIf(&m_powered),
                Field(Id::Frequency, m_frequency).ShownIf(&m_powered),
            },
            Stretch(),
        },
        Column{
            Form{
                Field(Id::SampleRate, m_laser.timeInterval).Digits(0).Unit("Hz"),
                Field(Id::LaserMaxSpeed, m_laser.maxSpeed).Scale(factor).Digits(2),
                Field(TextId::Average, m_laser.averageCount),
                Field(Id::Delay, m_delay).Unit("ms"),
                Choice(Id::PointKind, m_laser.pointType,
                       {TextId::Single, TextId::Cross, EngineText::Circle}),
                Choice(Id::Scan, m_scanFormat, {TextId::HeightOnly, TextId::HeightAndXY}),
            },
            Group{Id::Filter,
                  Form{
                      Field(TextId::Average, m_laser.averageFilter)
                          .Spin(0, 25)
                          .Named(Phrase("AverageFilter")),
                      Field(TextId::Median, m_laser.medianFilter).Spin(0, 25),
                  }},
            Group{Id::Offset,
                  Form{
                      Check(Id::Enable, m_useOffset),
                      Field("X", m_laser.offsetX).Scale(factor).Digits(digits),
                      Field("Y", m_laser.offsetY).Scale(factor).Digits(digits),
                      Field("Z", m_laser.offsetZ).Scale(factor).Digits(digits),
                      Button(TextId::Calibrate, [this] { CalibrateOffset(); }),
                  }},
            Group{Id::Focus, Form{Field("POS", m_laser.focusPosition).Scale(factor).Digits(6)}},
            Check(Id::LaserHeightOnly, m_heightOnly),
            Stretch(),
        },
    });
}

void CSysLaserPage::Load(const SetupContext& context) {
    m_selects.at(0) = m_sensor.GetActiveLensIndex();
    for (int list = 1; list < kSettingLists; ++list)
        m_selects.at(list) = m_sensor.GetSettingSelect(list);
    m_scale = m_sensor.Get(LaserReal::Scale).value_or(0.0);
    m_bias = m_sensor.Get(LaserReal::Bias).value_or(0.0);
    m_power = m_sensor.Get(LaserInteger::Power).value_or(0);
    m_finePower = m_sensor.Get(LaserInteger::FinePower).value_or(0);
    m_frequency = m_sensor.Get(LaserInteger::Frequency).value_or(0);
    m_laser = context.engine.GetLaser();
    m_signIndex = m_laser.sign;
    m_heightOnly = m_laser.zDataType != 0;
    m_useOffset = m_laser.useOffset != 0;
    const CONTROL_STRUCT& control = context.engine.GetControl();
    m_delay = control.laserDelay;
    m_scanFormat = control.scanDataFormat;
}

void CSysLaserPage::CalibrateOffset() {
    CLaserCalibrateDlg calibration{m_engine};
    calibration.m_offsetX = m_laser.offsetX;
    calibration.m_offsetY = m_laser.offsetY;
    calibration.m_offsetZ = m_laser.offsetZ;
    if (!calibration.DoModal())
        return;
    m_laser.offsetX = calibration.m_offsetX;
    m_laser.offsetY = calibration.m_offsetY;
    m_laser.offsetZ = calibration.m_offsetZ;
    Refresh();
}

void CSysLaserPage::Store(SetupContext& context) const {
    CEngine& engine = context.engine;
    if (m_powered) {
        m_sensor.Set(LaserInteger::Power, m_power);
        m_sensor.Set(LaserInteger::FinePower, m_finePower);
        m_sensor.Set(LaserInteger::Frequency, m_frequency);
    }
    CONTROL_STRUCT& control = engine.GetControl();
    control.scanDataFormat = m_scanFormat;
    engine.GetLaserArea().SetDataType(m_scanFormat);
    control.laserDelay = m_delay;
    for (int list = 0; list < kSettingLists; ++list)
        m_sensor.SetSettingSelect(list, m_selects.at(list));
    m_sensor.Set(LaserReal::Scale, m_scale);
    m_sensor.Set(LaserReal::Bias, m_bias);

    LASER_STRUCT& laser = engine.GetLaser();
    laser.averageCount = m_laser.averageCount;
    laser.offsetX = m_laser.offsetX;
    laser.offsetY = m_laser.offsetY;
    laser.offsetZ = m_laser.offsetZ;
    laser.sign = static_cast<std::uint16_t>(m_signIndex);
    laser.averageFilter = m_laser.averageFilter;
    laser.maxSpeed = m_laser.maxSpeed;
    laser.focusPosition = m_laser.focusPosition;
    laser.medianFilter = m_laser.medianFilter;
    laser.timeInterval = m_laser.timeInterval;
    laser.pointType = m_laser.pointType;
    laser.zDataType = m_heightOnly ? 1 : 0;
    laser.useOffset = m_useOffset ? 1 : 0;
    m_sensor.SaveSetting();
    m_sensor.Update();
}

}  // namespace kep
