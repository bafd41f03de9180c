// The countdowns of the game's screens. A view shows a time left, and maybe a description; the shop's timers, the
// idle, dungeon, event, pass, login, quest and joyride screens drive them.
#pragma once

#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/toolkit/Fwd.h"
#include "runtime/DateTime.h"

namespace Quorvel {
class ITextsApi;
}

namespace Tarnwick {

using namespace Quorvel;

class IFormattingManager;

class ATimerView : public Behaviour {
public:
    /// A localised text.
    virtual void SetDescription(const std::string& text) = 0;
    /// A time that has run out shows as none left.
    virtual void SetTime(TimeSpan remaining) = 0;
    /// A ready text in place of a time.
    virtual void SetTime(const std::string& text) = 0;
};

/// Hours, minutes and seconds left, as one text; a negative time shows as none left.
class TimerView final : public ATimerView {
public:
    static void Describe(TypeBuilder<TimerView> type);

    void SetDescription(const std::string&) override {}
    void SetTime(TimeSpan remaining) override;
    void SetTime(const std::string& text) override;

private:
    Ref<Label> timeText;
};

/// The localised names of the time units.
struct TimerUtil {
    static std::string GetUnit(bool isSingular, bool isShort, std::string_view key, std::string_view pluralKey,
                               std::string_view shortKey);
    static std::string GetDayUnit(bool isSingular, bool isShort);
    static std::string GetHourUnit(bool isSingular, bool isShort);
    static std::string GetMinuteUnit(bool isSingular, bool isShort);
    static std::string GetSecondUnit(bool isSingular, bool isShort);
};

/// One unit of a ShopTimerView: a number and the unit's name.
class ShopTimerUnitView final : public Behaviour {
public:
    static void Describe(TypeBuilder<ShopTimerUnitView> type);

    Ref<Label> Value;
    Ref<Label> Text;
};

/// Days and hours while a day or an hour is left, then minutes and seconds, each with the unit's name.
class ShopTimerView final : public ATimerView {
public:
    static void Describe(TypeBuilder<ShopTimerView> type);

    void SetDescription(const std::string&) override {}
    void SetTime(TimeSpan remaining) override;
    /// Not supported: throws.
    void SetTime(const std::string& text) override;

private:
    void ShowUnit(const Ref<ShopTimerUnitView>& view, int32_t value, std::string (*unit)(bool, bool)) const;

    Ref<ShopTimerUnitView> days, hours, minutes, seconds;
    bool shortUnitNames = false;
};

/// The time left on one line, redrawn only when it moved by 100 ms or more.
class SingleLineTimer final : public ATimerView {
public:
    static void Describe(TypeBuilder<SingleLineTimer> type);

    void SetDescription(const std::string& text) override;
    void SetTime(TimeSpan remaining) override;
    void SetTime(const std::string& text) override;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    /// The formatting and the unit names, once: on waking, or at the first time given before it.
    void ResolveServices();
    void RefreshUnitNames();

    Ref<Label> textLabel;
    Ref<Label> timerLabel;
    bool isShortFormat = false;
    Ref<ITextsApi> textsApi;
    Ref<IFormattingManager> formattingManager;
    TimeSpan prevTimeSpan{};
    bool servicesResolved = false;
    std::string shortDays, shortHours, shortMinutes, shortSeconds;
};

}  // namespace Tarnwick
