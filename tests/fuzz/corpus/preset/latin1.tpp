<?xml version="1.0" encoding="ISO-8859-1"?>

 

<Tessaron C_Sound_Name="Café µ" D_Sound_Name="&#xe9;">
  <PARAM id="C_Cutoff" value="900.0"/>
  <PARAM id="C_Level" value="-6.0"/>
</Tessaron>
