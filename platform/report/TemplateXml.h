#pragma once
// The template file format: XML of our own, one file per report.
//
//   <report name="..." doublePass="false">
//     <page name="..." width="794" height="1123" orientation="portrait|landscape"
//           left="38" top="38" right="38" bottom="38" visible="true">
//       <band kind="reportTitle|pageHeader|pageFooter|masterHeader|masterData|masterFooter|
//                   detailHeader|detailData|detailFooter|groupHeader|groupFooter|
//                   reportSummary|child"
//             name="..." height="40" dataSet="..." count="-1" condition="expr" child="Band"
//             startNewPage="false" stretch="false" repeat="false" onFirstPage="true"
//             onLastPage="true">
//         <script>statements</script>
//         <memo|line|frame|rect|picture name="..." x="0" y="0" width="100" height="20"
//             frame="left top right bottom|all" frameStyle="solid|dash|dot|dashdot|double"
//             frameWidth="1" frameColor="0x000000" fill="none|0x00FFFF|255"
//             font="Arial" fontSize="10" fontStyle="bold italic underline strikeout"
//             fontColor="0" align="left|right|center|justify" valign="top|center|bottom"
//             wordWrap="true" stretch="false" visible="true" literal="false" format="0.00">
//           text of the memo, lines as they stand; a picture holds its image in base64
//         </memo>
//       </band>
//     </page>
//   </report>
//
// Bands belong to the master data band they stand around, in the file's order: its headers and
// group headers (outermost first) before it; its detail header, data and footer, its group
// footers (innermost first) and its footer after it.
//
// Positions and sizes are report units (96 per inch); colours are BGR (red in the low byte),
// written in hexadecimal with "0x" or in decimal; "none" is 0x1FFFFFFF. Unknown attributes are
// an error, so a misspelt one is found when the template is first loaded.

#include "platform/report/Template.h"

#include <QByteArray>
#include <QString>

namespace melta::report {

// Parses xml into *out; false with a Russian message naming the line on any fault.
bool readTemplateXml(const QByteArray& xml, Template* out, QString* error);
QByteArray writeTemplateXml(const Template& tmpl);

}  // namespace melta::report
