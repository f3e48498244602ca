#pragma once
// The lists of the pension fund that reuse the SZV-4 person walk and its pages without writing
// an exchange file: persons without an insurance number (SPIS), persons with privileged
// experience (LGOTSPIS), the name list of a pack (SPISSZV4), and the SZV-4 form of one card
// (SZV4P). The lists go to Viewrep when [Main] bFrView allows and they hold a person; the form
// of one card is shown in the program's own preview.

namespace melta {

// Documents of the last pack prepared ("KolDocPach").
extern int KolDocPachPF;

bool ReportSpisPF();
bool ReportLgotSpis();
bool ReportSpisSzv4();
// recNo: the card's row number in SPIS.
bool ReportSzv4P(int recNo);

}  // namespace melta
