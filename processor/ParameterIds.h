#pragma once

#include <array>

/** The ids of the 12 host parameters, in the order of the parameter layout. Hosts store them in
    their projects and the state tree's "PARAM" children carry them: they never change. */
struct ParameterIds
{
    static constexpr const char* typeOfFilter = "typeOfFilter";
    static constexpr const char* filterRange = "filterRange";
    static constexpr const char* resonance = "resonance";
    static constexpr const char* smoother = "smoother";
    static constexpr const char* quantize = "quantize";
    static constexpr const char* sequenceSize = "sequenceSize";
    static constexpr const char* byPassButton = "byPassButton";
    static constexpr const char* infinityButton = "infinityButton";
    static constexpr const char* numbersBeforeInfinity = "numbersBeforeInfinity";
    static constexpr const char* dryWet = "dryWet";
    static constexpr const char* direction = "direction";
    static constexpr const char* collapse = "collapse";

    static constexpr std::array<const char*, 12> all { typeOfFilter, filterRange,    resonance,
                                                       smoother,     quantize,       sequenceSize,
                                                       byPassButton, infinityButton, numbersBeforeInfinity,
                                                       dryWet,       direction,      collapse };
};
