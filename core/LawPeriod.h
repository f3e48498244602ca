#pragma once
// Which period of the law a reporting year falls in. The ESN (Tax Code ch. 24, as amended by
// the law of 20.07.2004 N 70-FZ) and the NDFL (ch. 23, as amended by the law of 20.08.2004
// N 112-FZ) change from 2005; every rule that differs between the two asks this function.

namespace melta {

// True for the rules up to 2004. The system tells the periods apart by the last digit of the
// year (0..4: up to 2004), as its year folders are kept for 2000..2009.
bool IsYearBefore2005(int year);

}  // namespace melta
