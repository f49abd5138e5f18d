Menu
"Programmer menu"
"Programme a radio"
3
"Radio and data set"         zafkor\data
"Back to the main menu"      zafkor\main
"Data files on disk"         zafkor\mainm
