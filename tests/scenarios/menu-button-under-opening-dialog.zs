# On a first start the players dialog has only just opened: it stands at 0
# until its first tick. The main menu's buttons under it must not act yet,
# or the pack screen (or help, options) would run beside the dialog.
#@ match ^timer PlayersTim on$
click 104 60
click 104 124
click 104 188
state
#@ expect Timers PlayersTim
#@ expect DialogMove 1
wait 20
state
#@ expect Timers PlayersTim
close
#@ absent ^timer (PacksTim|HelpTim|OpsTim) on
#@ absent ^error
