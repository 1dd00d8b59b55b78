#pragma once

// The controls that the windows name only by kind and number, by what they are: a test reads "exitButton" where
// the window says "Command1".
namespace moltrax::testing {

namespace frmMain2Controls {
inline constexpr const char *serviceButton = "Command3";        // "Motorcycle Service"
inline constexpr const char *minimizeButton = "Command2";       // "Minimize"
inline constexpr const char *exitButton = "Command1";           // "&Exit"
inline constexpr const char *reminderButton = "Command5";       // "Maintenance Reminder"
inline constexpr const char *projectsHelpButton = "Command7";   // "Help" on the projects tab
inline constexpr const char *openProjectButton = "Command12";   // "Open Project"
inline constexpr const char *customizeButton = "Command4";      // "Customize Project"
inline constexpr const char *projectPicture = "Picture2";       // the open project's picture
inline constexpr const char *yearCaption = "Label1";            // "Year:", which opens the schedule
inline constexpr const char *newProjectHelpButton = "Command6"; // "Help" on the new project tab
inline constexpr const char *newProjectPicture = "Picture3";    // the new project's picture
inline constexpr const char *alertTimer = "Timer1";             // the alert check's tick
} // namespace frmMain2Controls

namespace frmCustomControls {
inline constexpr const char *exitButton = "Command1"; // "Exit Customizing"
inline constexpr const char *exitArea = "Label1";     // "Exit"
inline constexpr const char *minimizeArea = "Label2"; // "Minimize"
} // namespace frmCustomControls

namespace frmBeforeAfterControls {
inline constexpr const char *beforePicture = "Image1";
inline constexpr const char *afterPicture = "Image2";
inline constexpr const char *beforeCaption = "Label1"; // "Before"
inline constexpr const char *afterCaption = "Label2";  // "After"
inline constexpr const char *printButton = "Command1"; // "Print"
} // namespace frmBeforeAfterControls

namespace frmServiceControls {
inline constexpr const char *helpPicture = "Picture4"; // the wrench, which explains the window
} // namespace frmServiceControls

namespace frmServiceCalculatorControls {
inline constexpr const char *warningCaption = "Label1"; // "Service Schedules May Vary Check Your Owners Manual First"
inline constexpr const char *workList = "List1";
inline constexpr const char *commentsCaption = "Label2"; // "COMMENTS:"
} // namespace frmServiceCalculatorControls

namespace frmServiceDateControls {
inline constexpr const char *clearTextButton = "Command2"; // "&Clear Text"
inline constexpr const char *exitButton = "Command1";      // "&Exit Service Alert Window"
} // namespace frmServiceDateControls

namespace frmTripControls {
inline constexpr const char *chatCaption = "Label1";       // "Motorcycle Maintenance Talk"
inline constexpr const char *calculateButton = "Command1"; // "&Calculate"
inline constexpr const char *clearButton = "Command2";     // "C&lear Fields"
} // namespace frmTripControls

} // namespace moltrax::testing
