/*
 * Drives the alarm option groups of a configuration window. In each group the last option is the
 * custom one, whose level box and unit list show only while it is selected. ShowUnitsOn refills
 * the unit lists and the option captions for the selected units and can convert each custom box to
 * them.
 */
#include "kel20/alarm_options.h"

#include <string>
#include <string_view>

#include "kel20/units.h"

namespace kel20 {

void ShowCustomLevel(const AlarmOptions& g, bool shown) {
    g.box.setVisible(shown);
    g.list.setVisible(shown);
}

void WireAlarmOptions(core::QuietRules& rules, const AlarmOptions& g) {
    // Every option but the last hides the custom controls and empties the box; the last shows or
    // hides them by its own value, on click and on losing focus.
    for (size_t i = 0; i + 1 < g.options.size(); ++i) {
        g.options[i]->onClick = rules.rule([g] {
            ShowCustomLevel(g, false);
            g.box.setText("");
        });
    }
    core::OptionButton* custom = g.options.back();
    custom->onClick = rules.rule([g, custom] { ShowCustomLevel(g, custom->value()); });
    custom->onLostFocus = rules.rule([g, custom] { ShowCustomLevel(g, custom->value()); });
}

void ShowUnitsOn(const UnitControls& c, bool rUnits, bool convert) {
    const UnitCaptions& captions = CaptionsFor(rUnits);
    for (const AlarmOptions* g : {&c.dose, &c.rate}) {
        // The selected entry is read before the list is cleared, since clearing would lose it.
        const int entry = g->list.listIndex();
        const auto& entries = g == &c.dose ? captions.doseList : captions.rateList;
        g->list.clear();
        for (std::string_view e : entries)
            g->list.addItem(std::string(e));
        if (convert) {
            const CustomLevel level = ConvertCustomLevel(g->box.text(), entry, rUnits);
            g->box.setText(level.text);
            g->list.setListIndex(level.entry);
        } else {
            g->list.setListIndex(entry);
        }
    }
    // Option 0 is no alarm, so level captions start at option 1; chirp captions likewise start at
    // chirp[1].
    for (size_t i = 0; i < captions.doseLevels.size(); ++i) {
        c.dose.options[i + 1]->setCaption(std::string(captions.doseLevels[i]));
        c.rate.options[i + 1]->setCaption(std::string(captions.rateLevels[i]));
    }
    for (size_t i = 0; i < captions.chirpRates.size(); ++i)
        c.chirp[i + 1]->setCaption(std::string(captions.chirpRates[i]));
}

}  // namespace kel20
