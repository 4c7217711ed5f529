// The lights of the machine, driven by a controller on a serial line. Levels are percent.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace kep {

class CSerialComm;

/// Ordered: every type from `kLightQuadrant` up is a quadrant controller.
enum LightType : int { kLightNone = 0, kLightThreeChannel = 1, kLightQuadrant = 2 };

class LightController {
public:
    static constexpr int kMaxQuadrants = 16;

    LightController();
    virtual ~LightController();

    /// Opens the port and turns the lights off. False only when the port cannot be opened.
    virtual bool InitLight(bool enable);
    bool IfLightEnabled() const { return m_lightsEnabled; }

    virtual int GetLightType() const { return m_lights.type; }
    virtual int GetLightPort() const { return m_lights.port; }  ///< 0 is COM1.
    virtual void SetLightType(int type, int port);
    virtual int GetAvailableLighting() const { return 1; }
    /// Whether levels had to be fetched anew from the controller.
    virtual bool UpdateLight() { return false; }

    /// Which lights are fitted.
    void EnableLightTop(bool fitted) { m_lights.hasTop = fitted; }
    void EnableLightBot(bool fitted) { m_lights.hasBottom = fitted; }
    void EnableLightAux(bool fitted);
    bool IfLightTop() const { return m_lights.hasTop != 0; }
    bool IfLightBot() const { return m_lights.hasBottom != 0; }
    bool IfLightAux() const { return m_lights.hasAux != 0; }

    /// Only a fitted light of an enabled three-channel controller takes a level.
    virtual void SetLightTop(int level);
    virtual void SetLightBot(int level);
    virtual void SetLightAux(int level);
    int GetLightTop() const { return m_topLevel; }
    int GetLightBot() const { return m_bottomLevel; }
    int GetLightAux() const;

    virtual bool IfLightQuad() const { return m_lights.hasQuadrants != 0; }
    virtual int GetLightQuadTotal() const { return m_lights.quadrantTotal; }
    virtual int GetLightQuadType() const { return m_quadrantType; }
    virtual void SetLightQuadType(int type) { m_quadrantType = type; }
    virtual void SetLightQuad(int quadrant, int level);
    /// The last level sent, -1 before the first; 0 for a quadrant that cannot exist.
    virtual int GetLightQuad(int quadrant) const;

protected:
    struct LightConfig {
        std::int32_t type = kLightNone;
        std::int32_t port = 1;
        std::int32_t hasAux = 0;
        std::int32_t hasBottom = 0;
        std::int32_t hasTop = 0;
        std::int32_t hasQuadrants = 0;
        std::int32_t quadrantTotal = 0;
        std::int32_t options = 1;  ///< Bits of `LightOption`.
    };

    static constexpr int kFullLevel = 100;
    static constexpr int kRingQuadrants = 4;

    LightConfig m_lights;
    bool m_lightsEnabled = false;
    int m_topLevel = 0;
    int m_bottomLevel = 0;
    int m_auxLevel = 0;
    std::array<int, kMaxQuadrants> m_quadrantLevels;

private:
    void SetChannel(int channelCode, bool fitted, int& stored, int level);

    int m_quadrantType = 0;
    std::unique_ptr<CSerialComm> m_port;
};

}  // namespace kep
