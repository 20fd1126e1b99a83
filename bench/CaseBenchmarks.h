#pragma once

// The benchmarks of the cases: for every case its writer run, its baseline twin `baseline/<case>` (the
// same bytes, each file written with one fopen, one fwrite and one fclose) and, where the case has
// one, its floor `floor/<case>`.

namespace bench {

// Registers the benchmarks of every case added so far, in their order.
void registerCaseBenchmarks();

}  // namespace bench
