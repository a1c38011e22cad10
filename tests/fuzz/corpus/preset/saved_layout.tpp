<?xml version="1.0" encoding="UTF-8"?>

 

<Tessaron C_Sound_Name="Kick" C_Sharp_Sound_Name="Snare" D_Sound_Name="Hat"
          D_Sharp_Sound_Name="Tom">
  <PARAM id="C_Cutoff" value="1000.0"/>
  <PARAM id="C_Level" value="-6.0"/>
  <PARAM id="B_Drive" value="0.5"/>
</Tessaron>
