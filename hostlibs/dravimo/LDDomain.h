#pragma once

// Domains of the data model's name and direction rules.
enum Domain {
    DomainNone = 0,     // no particular domain: the source of a normalisation
    DomainLogic = 1,    // logic signals: a trailing "*" marks low assertion
    DomainVerilog = 13  // Verilog names
};
